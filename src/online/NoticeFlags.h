#pragma once
// The notice titles the game reads as flags and the one definition of each flag's content format.
// The operator command refuses a value that does not fit; the game, finding one anyway (written by
// another tool), logs it once and treats the flag as absent, so a typo never reaches a feature.
#include <array>
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NoticeFlags {
public:
    using FlagMap = std::map<std::string, std::string, std::less<>>;

    struct Flag {
        std::string_view title;
        std::string_view format;  // the shape an operator writes, as refusals name it
    };
    // Month, day, hour, minute (taken in the server's current year).
    struct Date {
        int month = 0, day = 0, hour = 0, minute = 0;
    };
    struct Period {
        Date start, end;
    };
    struct PieceEvent {
        Period period;
        std::array<int, 3> kinds{};
    };
    struct LoginNotice {
        bool block = false;
        std::string korean, english;  // the messages
    };

    // Every title the game reads, in the order the operators' list shows them.
    static const std::vector<Flag>& Catalogue();
    static const Flag* Find(std::string_view title);

    // Empty when `value` fits the title's format; otherwise why not, naming the expected format.
    static std::string Problem(std::string_view title, std::string_view value);

    // The checked reading every feature goes through: the content, or "null" when the flag is
    // absent or its content does not fit (logged once per title and content).
    static std::string Read(const FlagMap& flags, std::string_view title);

    static std::optional<Period> ParsePeriod(std::string_view text);
    static std::optional<PieceEvent> ParsePieceEvent(std::string_view text);
    static std::optional<LoginNotice> ParseLoginNotice(std::string_view text);
    // A decimal number ("1.05") as its whole part and its fraction digits without trailing zeros,
    // so that 1.1 and 1.10 compare equal.
    struct Version {
        std::string whole, fraction;
        std::strong_ordering operator<=>(const Version& other) const;
        bool operator==(const Version&) const = default;
    };
    static std::optional<Version> ParseVersion(std::string_view text);
    // The leading decimal number of an app version such as "1.05" or "0.1.0" (read as 0.1).
    static std::optional<Version> LeadingVersion(std::string_view text);
    // The event reward table's texts, split at "|".
    static std::optional<std::vector<std::string>> ParseEventReward(std::string_view text);

    // Splits at every `separator`.
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // A whole number of digits only, from `low` to `high`.
    static std::optional<long long> Number(std::string_view text, long long low, long long high);
};
