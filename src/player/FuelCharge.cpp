/*
 * Turns the time since the last charge stamp into whole fuel points and moves the stamp on by the
 * same whole periods. Before a full period has passed it changes nothing, so it can be called as
 * often as wanted.
 */
#include "player/FuelCharge.h"

#include <cmath>
#include <cstdint>

#include "player/BaseData.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "core/ConstValue.h"

void FuelCharge::Cal_FuelChargeTime() {
    if (SaveData::baseData) Cal_FuelChargeTime(*SaveData::baseData);
}

void FuelCharge::Cal_FuelChargeTime(BaseData& baseData) {
    const std::int64_t now = ServerClock::Shared().Now();
    const double elapsed = TimeTicks::ToSeconds(now - baseData.fuelLastChargeTimeValue.value());
    if (elapsed < ConstValue::FUEL_CHARGE_TIME) return;
    const int points = static_cast<int>(elapsed / ConstValue::FUEL_CHARGE_TIME);
    // The unfinished part is carried over: after 2.5 periods, 2 points are given and the new stamp
    // lies half a period back.
    const float rest = static_cast<float>(std::fmod(elapsed, static_cast<double>(ConstValue::FUEL_CHARGE_TIME)));
    const std::int64_t stamp = now - TimeTicks::FromSeconds(rest);
    // The stamp goes first so that the save started by the time charge carries it too.
    baseData.SetFuelLastChargeTime(stamp, false);
    baseData.SetFuel(points, true);
}
