/*
 * Checks and reads the texts operators store under flag titles. Catalogue lists the known titles,
 * Problem picks the parser for a title and words the refusal, and Read looks a flag up and lets
 * its content through only when Problem finds nothing wrong. The parsers share Split and Number,
 * and each gives nothing for a text that does not fit instead of a partly filled result. The one
 * changing state is the set of already logged contents in Read, kept under a mutex.
 */
#include "online/NoticeFlags.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>
#include <set>

#include "core/ConstValue.h"
#include "core/UtilsLog.h"
#include "online/NoticeAndReward.h"

namespace {

constexpr std::string_view kPeriod = "month-day-hour-minute/month-day-hour-minute (e.g. 3-1-0-0/3-15-23-59)";

// Refusing an empty text matters to Decimal, which subtracts 1 from the length. Signs and spaces
// fail here too.
bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 29 February stays: the year is the server's, and only a leap year has the day.
int DaysIn(int month) {
    // The month indexes the table, so it must already be known to lie in 1 to 12.
    constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return days[month - 1];
}

std::optional<NoticeFlags::Date> ParseDate(std::string_view text) {
    const auto parts = NoticeFlags::Split(text, '-');
    if (parts.size() != 4) return std::nullopt;
    const auto month = NoticeFlags::Number(parts[0], 1, 12);
    const auto day = NoticeFlags::Number(parts[1], 1, 31);
    const auto hour = NoticeFlags::Number(parts[2], 0, 23);
    const auto minute = NoticeFlags::Number(parts[3], 0, 59);
    if (!month || !day || !hour || !minute) return std::nullopt;
    // "4-31-0-0" passes the range checks above and stops here, since April has 30 days. This must
    // come after the month check because of the table lookup.
    if (*day > DaysIn(static_cast<int>(*month))) return std::nullopt;
    return NoticeFlags::Date{static_cast<int>(*month), static_cast<int>(*day), static_cast<int>(*hour),
                             static_cast<int>(*minute)};
}

// Arrays compare from the first element on, so the month decides before the day, the day before
// the hour and the hour before the minute.
auto Key(const NoticeFlags::Date& d) { return std::array<int, 4>{d.month, d.day, d.hour, d.minute}; }

std::optional<NoticeFlags::Version> Decimal(std::string_view whole, std::string_view fraction) {
    if (!IsDigits(whole)) return std::nullopt;
    // Drops leading zeros but keeps at least one digit. In "007" the first other digit is at 2,
    // leaving "7"; in "000" nothing is found, so the minimum is size() - 1 = 2 and "0" is left.
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    // "1" and "1.0" both end with an empty fraction, so the defaulted equality agrees with the
    // ordering.
    return NoticeFlags::Version{std::string(whole), std::string(fraction)};
}

}  // namespace

const std::vector<NoticeFlags::Flag>& NoticeFlags::Catalogue() {
    using F = ConstValue::NOTICE_FLAG;
    // Built on the first call and not changed afterwards, so the pointers Find returns into it
    // stay valid while the program runs.
    static const std::vector<Flag> flags = {
        {ConstValue::AOS_VERSION, "the lowest allowed app version, a decimal number such as 1.05"},
        {ConstValue::LOGIN_NOTICE,
         "block;korean:english - true or false, \";\", the Korean part, \":\", the English part, each part a tag, "
         "\"_\" and the message (e.g. false;k_점검:e_Maintenance)"},
        {ConstValue::ToString(F::USER_DATA_DELETE), "any text"},
        {ConstValue::ToString(F::EVENT_MAP_DURATION), kPeriod},
        {ConstValue::ToString(F::EVENT_MAP_REWARD),
         "rank|reward|...|description|link - an even number of texts joined by \"|\""},
        {ConstValue::ToString(F::EVENT_MAP_REWARD_ENG),
         "rank|reward|...|description|link - an even number of texts joined by \"|\""},
        {ConstValue::ToString(F::SHOP_EVENT_PIECE),
         "month-day-hour-minute/month-day-hour-minute/tank-tank-tank (e.g. 3-1-0-0/3-15-23-59/4-7-9)"},
        {ConstValue::ToString(F::NOTICE_AND_REWARD), NoticeAndReward::kFormat},
    };
    return flags;
}

const NoticeFlags::Flag* NoticeFlags::Find(std::string_view title) {
    const auto& flags = Catalogue();
    auto it = std::find_if(flags.begin(), flags.end(), [title](const Flag& f) { return f.title == title; });
    return it == flags.end() ? nullptr : &*it;
}

std::string NoticeFlags::Problem(std::string_view title, std::string_view value) {
    const Flag* flag = Find(title);
    if (!flag) return std::string(title) + " is not a flag the game reads";
    using F = ConstValue::NOTICE_FLAG;
    // A title without a branch below, such as USER_DATA_DELETE, keeps this true, and then only an
    // empty text or "null" is refused. A new flag with a format of its own needs an entry in
    // Catalogue and a branch here.
    bool fits = true;
    if (title == ConstValue::AOS_VERSION)
        fits = ParseVersion(value).has_value();
    else if (title == ConstValue::LOGIN_NOTICE)
        fits = ParseLoginNotice(value).has_value();
    else if (title == ConstValue::ToString(F::EVENT_MAP_DURATION))
        fits = ParsePeriod(value).has_value();
    else if (title == ConstValue::ToString(F::SHOP_EVENT_PIECE))
        fits = ParsePieceEvent(value).has_value();
    else if (title == ConstValue::ToString(F::EVENT_MAP_REWARD) || title == ConstValue::ToString(F::EVENT_MAP_REWARD_ENG))
        fits = ParseEventReward(value).has_value();
    else if (title == ConstValue::ToString(F::NOTICE_AND_REWARD))
        fits = NoticeAndReward::Parse(value).has_value();
    // "null" is what an absent flag reads as; stored, it would be indistinguishable from none.
    if (fits && value != ConstValue::NOTICE_VALUE_NULL && !value.empty()) return {};
    return std::string(title) + ": \"" + std::string(value) + "\" does not fit " + std::string(flag->format);
}

std::string NoticeFlags::Read(const FlagMap& flags, std::string_view title) {
    auto it = flags.find(title);
    if (it == flags.end()) return std::string(ConstValue::NOTICE_VALUE_NULL);
    std::string problem = Problem(title, it->second);
    if (problem.empty()) return it->second;
    // Features read their flags every time they show; one line per bad content is enough.
    static std::mutex guard;
    // Keyed by title and content together, so a flag that changes from one bad content to another
    // is logged again.
    static std::set<std::string> logged;
    bool first = false;
    {
        // The lock covers only the insert, whose result is true just for the first caller with
        // this content; the logging happens after it is released.
        std::lock_guard lock(guard);
        first = logged.insert(std::string(title) + '\n' + it->second).second;
    }
    if (first) CustomUtils::Utils::LogError("notice flag " + problem + "; the flag counts as absent");
    return std::string(ConstValue::NOTICE_VALUE_NULL);
}

std::optional<NoticeFlags::Period> NoticeFlags::ParsePeriod(std::string_view text) {
    const auto parts = Split(text, '/');
    if (parts.size() != 2) return std::nullopt;
    auto start = ParseDate(parts[0]);
    auto end = ParseDate(parts[1]);
    // Both dates fall in one year, so an end before the start would never open.
    if (!start || !end || Key(*end) < Key(*start)) return std::nullopt;
    // Equal dates also get here, because only an end before the start is refused.
    return Period{*start, *end};
}

std::optional<NoticeFlags::PieceEvent> NoticeFlags::ParsePieceEvent(std::string_view text) {
    // The period holds a "/" itself, so the cut is at the last one: "3-1-0-0/3-15-23-59/4-7-9"
    // gives the period and "4-7-9". Any further "/" stays in the period's text, where ParsePeriod
    // refuses it.
    const std::size_t last = text.rfind('/');
    if (last == std::string_view::npos) return std::nullopt;
    auto period = ParsePeriod(text.substr(0, last));
    const auto kinds = Split(text.substr(last + 1), '-');
    if (!period || kinds.size() != 3) return std::nullopt;
    PieceEvent event{*period, {}};
    for (std::size_t i = 0; i < 3; ++i) {
        auto kind = Number(kinds[i], 0, 9999);
        if (!kind) return std::nullopt;
        event.kinds[i] = static_cast<int>(*kind);
    }
    return event;
}

std::optional<NoticeFlags::LoginNotice> NoticeFlags::ParseLoginNotice(std::string_view text) {
    // One of each separator, so that what a player reads is exactly what the operator wrote.
    const auto halves = Split(text, ';');
    if (halves.size() != 2) return std::nullopt;
    LoginNotice notice;
    std::string block(halves[0]);
    // Lets "True" and "FALSE" through. The parameter is unsigned char because std::tolower is
    // undefined for negative values, which the bytes of Korean text can be.
    std::transform(block.begin(), block.end(), block.begin(), [](unsigned char c) { return std::tolower(c); });
    if (block != "true" && block != "false") return std::nullopt;
    notice.block = block == "true";
    const auto languages = Split(halves[1], ':');
    if (languages.size() != 2) return std::nullopt;
    // In the order of the text's halves, Korean before English, so that index i fits both lists.
    std::string* messages[] = {&notice.korean, &notice.english};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto pieces = Split(languages[i], '_');
        // Only the message is kept: "k_점검" becomes "점검". The tag is not checked and may be empty,
        // but a second "_" makes three pieces and refuses the notice.
        if (pieces.size() != 2 || pieces[1].empty()) return std::nullopt;
        *messages[i] = std::string(pieces[1]);
    }
    return notice;
}

std::strong_ordering NoticeFlags::Version::operator<=>(const Version& other) const {
    // Leading zeros are gone, so the longer whole part is the larger number: "10" beats "9", which
    // a plain text comparison would get wrong. Equal lengths can then be compared as text.
    if (auto c = whole.size() <=> other.whole.size(); c != 0) return c;
    if (auto c = whole <=> other.whole; c != 0) return c;
    // Fraction digits compare from the left, as decimals do: 1.05 is below 1.1 because "0" is
    // below "1", and 1.2 is below 1.25 because a prefix sorts first.
    return fraction <=> other.fraction;
}

std::optional<NoticeFlags::Version> NoticeFlags::ParseVersion(std::string_view text) {
    const auto parts = Split(text, '.');
    // A point must have digits on both sides: "1." fails here and ".5" fails in Decimal.
    if (parts.size() > 2 || (parts.size() == 2 && !IsDigits(parts[1]))) return std::nullopt;
    return Decimal(parts[0], parts.size() == 2 ? parts[1] : std::string_view{});
}

std::optional<NoticeFlags::Version> NoticeFlags::LeadingVersion(std::string_view text) {
    const std::size_t first = text.find('.');
    // For "0.1.0" the second point is at 3, so "0.1" is parsed. With fewer than two points this is
    // npos and the whole text is taken; the check on first keeps npos + 1 from wrapping round to
    // 0.
    const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
    return ParseVersion(text.substr(0, second));
}

std::optional<std::vector<std::string>> NoticeFlags::ParseEventReward(std::string_view text) {
    const auto fields = Split(text, '|');
    // The texts come in pairs, so "a|b|c" is refused; empty texts between separators are kept.
    if (fields.size() < 2 || fields.size() % 2 != 0) return std::nullopt;
    return std::vector<std::string>(fields.begin(), fields.end());
}

// The parts are views into the given text, which must outlive them. Empty parts are kept, so n
// separators give n + 1 parts: "a--b" gives "a", "" and "b", and an empty text gives one empty
// part.
std::vector<std::string_view> NoticeFlags::Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        // After a separator at the very end this equals the text's length, which substr accepts,
        // giving a last empty part.
        start = at + 1;
    }
}

std::optional<long long> NoticeFlags::Number(std::string_view text, long long low, long long high) {
    // from_chars would take a leading minus sign, so the digits are checked first.
    if (!IsDigits(text)) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for long long sets ec, so it is refused instead of wrapping. Leading
    // zeros are fine: "007" reads as 7.
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}
