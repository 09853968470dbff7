/*
 * Shows the wait for the next fuel point and drives the recharge while it is on screen. Enabling
 * the component applies what is due and then starts a routine that compares the charge stamp with
 * the server clock on each frame.
 */
#include "player/FuelTimeText.h"

#include <cstdio>

#include "engine/ui/Text.h"
#include "player/FuelCharge.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "core/ConstValue.h"

// Whole hours and fractions of a second are dropped: 725.9 s reads "12:05" and 3605 s reads
// "00:05".
std::string FuelTimeText::FormatCharge(std::int64_t span) {
    if (span < 0) span = 0;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(span % TimeTicks::kPerHour / TimeTicks::kPerMinute),
                  static_cast<int>(span % TimeTicks::kPerMinute / TimeTicks::kPerSecond));
    return buf;
}

void FuelTimeText::OnEnable() {
    if (!text_fuelChargeTime) text_fuelChargeTime = GetComponent<engine::Text>();
    FuelCharge::Cal_FuelChargeTime();
    // Ends an earlier routine first, so that two never write the same text.
    StopRoutine(_co);
    if (IsActiveAndEnabled()) _co = StartRoutine(SetTime());
}

void FuelTimeText::OnDisable() { StopRoutine(_co); }

engine::Routine FuelTimeText::SetTime() {
    const std::int64_t period = ConstValue::FUEL_CHARGE_TIME * TimeTicks::kPerSecond;
    for (;;) {
        // The loop keeps running at full fuel, so the count resumes once fuel is spent.
        if (const auto& base = SaveData::baseData; base && base->curFuelValue.value() < ConstValue::FUEL_MAX) {
            const std::int64_t span = base->fuelLastChargeTimeValue.value() + period - ServerClock::Shared().Now();
            if (auto* text = text_fuelChargeTime.Get()) text->SetText(FormatCharge(span));
            if (span <= 0) FuelCharge::Cal_FuelChargeTime();
        }
        co_await engine::NextFrame{};
    }
}
