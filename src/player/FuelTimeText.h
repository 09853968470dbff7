#pragma once
// The lobby's "time to the next fuel point" text ("mm:ss"); it applies the recharge when enabled and
// whenever the count reaches zero. At full fuel it keeps its last text.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace engine {
class Text;
}

class FuelTimeText : public engine::Component {
public:
    engine::Ref<engine::Text> text_fuelChargeTime;

    // "12:00" for a span of 720 s; a span at or below zero reads "00:00".
    static std::string FormatCharge(std::int64_t span);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SetTime();

    engine::RoutineId _co;
};
