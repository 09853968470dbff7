#pragma once
// The service's clock: ISO-8601 UTC texts with milliseconds ("2024-05-01T09:30:00.123Z"), which sort
// as they read, and in-dates that are unique across the whole database.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BackendDatabase;

class InDateClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    explicit InDateClock(Source now = {});

    TimePoint Now() const { return now_(); }
    std::string NowText() const;
    // The next in-date: now, or one millisecond after the last one issued when the clock has not
    // moved on. Call inside a write transaction so two programs never issue the same text.
    std::string Issue(BackendDatabase& db) const;
    // `count` in-dates one millisecond apart from the next one, recorded at once.
    std::vector<std::string> IssueSeries(BackendDatabase& db, std::size_t count) const;
    // The same for rows that game_rows holds when the transaction commits. The newest in-date of
    // that table bounds them, so the meta row (a page of its own in every save) is not written.
    std::vector<std::string> IssueForRows(BackendDatabase& db, std::size_t count) const;
    // Call before rows leave game_rows other than for a newer row: the meta row takes over the
    // bound their in-dates gave, so no in-date is issued twice.
    void KeepBound(BackendDatabase& db) const;

    // `now`, or one millisecond after `previous` when `now` is not later.
    static std::string After(const std::string& now, const std::string& previous);
    static std::string Format(TimePoint t);
    static std::optional<TimePoint> Parse(std::string_view text);

private:
    // The newest in-date issued: the meta row's or game_rows' newest, whichever is later.
    static std::string Last(BackendDatabase& db);
    std::vector<std::string> Series(BackendDatabase& db, std::size_t count) const;
    static void Record(BackendDatabase& db, const std::string& inDate);

    Source now_;
};
