#pragma once
// The fuel recharge by time: one point per FUEL_CHARGE_TIME seconds since the last charge stamp, up
// to FUEL_MAX, keeping the part of a period that had already run.
class BaseData;

class FuelCharge {
public:
    // Applies the recharge that is due to the held base record (Utils forwards to it).
    static void Cal_FuelChargeTime();
    static void Cal_FuelChargeTime(BaseData& baseData);
};
