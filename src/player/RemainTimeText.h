#pragma once
// A countdown text to a point in server time ("01D 05H", "01H 30M", "05M 07S", "59S"), updated every
// frame; at zero it runs its callback once and stops.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

class RemainTimeText : public engine::Component {
public:
    engine::Ref<engine::Text> text_time;

    void Init(std::int64_t remainTime, std::function<void()> callback);

    // The text of a remaining span in ticks; a span at or below zero reads "00S".
    static std::string FormatRemain(std::int64_t span);

protected:
    void OnDisable() override;

private:
    engine::Routine TimeCheck();

    std::int64_t _remainTime = 0;
    std::function<void()> _callback;
    engine::RoutineId _co;
};
