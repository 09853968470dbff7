#pragma once
// A countdown text to a point in server time ("01D 05H", "01H 30M", "05M 07S", "59S"), updated every
// frame; at zero it runs its callback once and stops.
#include <cstdint>
#include <functional>
#include <string>

#include "player/Countdown.h"

namespace engine {
class Text;
}

class RemainTimeText : public Countdown {
public:
    engine::Ref<engine::Text> text_time;

    void Init(std::int64_t remainTime, std::function<void()> callback);

    // The text of a remaining span in ticks; a span at or below zero reads "00S".
    static std::string FormatRemain(std::int64_t span);

protected:
    std::int64_t Now() const override;
    void Show(std::int64_t span) override;
    double WaitSeconds(std::int64_t /*span*/) const override { return 0; }
};
