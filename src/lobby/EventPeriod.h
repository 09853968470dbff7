#pragma once
// The event map's opening period as its notice flag writes it: the start and the end joined by
// "/", each month-day-hour-minute joined by "-", in the server's current year at second 0.
#include <cstdint>
#include <optional>
#include <string_view>

#include "online/NoticeFlags.h"

class EventPeriod {
public:
    using Date = NoticeFlags::Date;
    Date start, end;
    std::int64_t startTicks = 0, endTicks = 0;

    // None for "null" and for a text that is not two such dates (the caller says which).
    static std::optional<EventPeriod> Parse(std::string_view flag, int year);
    static EventPeriod Of(const NoticeFlags::Period& period, int year);
    // The calendar year of a point in time in ticks.
    static int YearOf(std::int64_t ticks);

    // Seconds until the popup looks at the period again, from the spans to its start and its end
    // (ticks, negative once passed); none once the event has ended. Far boundaries are looked at
    // every 60 hours, or as soon as they come within the hour; a boundary within the hour exactly
    // when it is reached.
    static std::optional<double> NextCheckSeconds(std::int64_t toStart, std::int64_t toEnd);
};
