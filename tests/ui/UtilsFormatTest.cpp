/*
 * Checks the number, balance and time formatting helpers, the child path lookup and the log sink.
 * The formatting checks are table driven: a case struct pairs an input with its expected text, a
 * parameterised fixture hands each case to a single assertion, and a PrintTo overload describes
 * the case when it fails. The path test builds a small object tree and compares addresses. The log
 * test swaps a shared sink and has to put the default back before its local buffer goes away.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "engine/SceneObject.h"
#include "ui/Utils.h"

using CustomUtils::TimeSpan;
namespace Utils = CustomUtils::Utils;
using namespace std::chrono_literals;

namespace {

struct CommaCase {
    std::int64_t value;
    const char* text;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CommaCase; otherwise failures show the raw bytes of the struct.
void PrintTo(const CommaCase& c, std::ostream* os) { *os << c.value; }

class CommaFormat : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaFormat, GroupsDigitsByThree) { EXPECT_EQ(Utils::GetCommaFormat(GetParam().value), GetParam().text); }

// 999 and 1000 sit on either side of the first comma. -999 checks that the sign is not counted as
// a digit, which would give "-,999". The int64 minimum has no positive counterpart, so a formatter
// that simply negates its input would overflow there.
INSTANTIATE_TEST_SUITE_P(Cases, CommaFormat,
                         ::testing::Values(CommaCase{0, "0"}, CommaCase{7, "7"}, CommaCase{999, "999"},
                                           CommaCase{1000, "1,000"}, CommaCase{1234567, "1,234,567"},
                                           CommaCase{-5000, "-5,000"}, CommaCase{-999, "-999"},
                                           CommaCase{100000, "100,000"},
                                           CommaCase{std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
                                           CommaCase{std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"}));

struct BalanceCase {
    const char* in;
    const char* out;
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }

class BalanceString : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceString, ShortensWithoutRounding) { EXPECT_EQ(Utils::GetBalanceString(GetParam().in), GetParam().out); }

// Commas do not count towards the length, and up to four digits come back unchanged. From there
// the digit count picks the suffix: 5 to 7 give k, 8 to 10 give m, 11 to 13 give b, and the 14 and
// 15 digit rows give t. The rest is cut, not rounded: 98,765,432 becomes 98m.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceString,
                         ::testing::Values(BalanceCase{"", ""}, BalanceCase{"9,999", "9,999"}, BalanceCase{"9999", "9999"},
                                           BalanceCase{"12345", "12k"}, BalanceCase{"12,345", "12k"},
                                           BalanceCase{"1,234,567", "1234k"}, BalanceCase{"12345678", "12m"},
                                           BalanceCase{"98,765,432", "98m"}, BalanceCase{"1234567890", "1234m"},
                                           BalanceCase{"12345678901", "12b"}, BalanceCase{"1234567890123", "1234b"},
                                           BalanceCase{"12345678901234", "12t"},
                                           BalanceCase{"999,999,999,999,999", "999t"}));

struct TimeCase {
    TimeSpan span;
    // Upper limit on the groups shown, counted from the largest unit that is not zero.
    int count;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.span.count() << " ticks, count " << c.count; }

class TimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, TwoDigitGroups) { EXPECT_EQ(Utils::GetTimeText(GetParam().span, GetParam().count), GetParam().text); }

// With 1 day, 2 hours and 3 minutes, a count of 3 gives 01:02:03 and a count of 2 drops the
// minutes. Days may exceed two digits, and zero or negative spans collapse to "00".
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeText,
    ::testing::Values(TimeCase{24h + 2h + 3min, 3, "01:02:03"}, TimeCase{24h + 2h + 3min, 2, "01:02"},
                      TimeCase{59s, 3, "59"}, TimeCase{59s, 2, "59"}, TimeCase{5min + 7s, 3, "05:07"},
                      TimeCase{5min + 7s, 2, "05:07"}, TimeCase{3h + 4min + 5s, 3, "03:04:05"},
                      TimeCase{3h + 4min + 5s, 2, "03:04"}, TimeCase{0s, 3, "00"},
                      TimeCase{TimeSpan{TimeSpan::period::den * 61 + 9'999'999}, 3, "01:01"},  // fractions drop
                      TimeCase{24h * 123 + 1s, 3, "123:00:00"}, TimeCase{-90s, 3, "00"}));

TEST(UtilsChildPath, FollowsFirstMatchingChildAtEachStep) {
    auto root = engine::SceneObject::Create("Root");
    auto& a1 = root->CreateChild("A");
    root->CreateChild("A").CreateChild("B");  // a second "A": never reached
    auto& b = a1.CreateChild("B");
    auto& c = b.CreateChild("C");

    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"A", "B", "C"}), &c.GetTransform());
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"A", "B"}), &b.GetTransform());
    // An empty path takes no step, so the starting transform itself comes back.
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {}), &root->GetTransform());
    // "C" exists, but below "B"; each name is matched against direct children, not deeper
    // descendants.
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"A", "C"}), nullptr);
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), {"X", "B"}), nullptr);
    EXPECT_EQ(Utils::GetChildByPath(nullptr, {"A"}), nullptr);
    const std::vector<std::string> names{"A", "B", "C"};
    EXPECT_EQ(Utils::GetChildByPath(&root->GetTransform(), names), &c.GetTransform());
}

TEST(UtilsLog, SinkReceivesBothHooks) {
    std::vector<std::pair<bool, std::string>> lines;
    // The lambda holds `lines` by reference, so it must be uninstalled before this test returns.
    Utils::SetLogSink([&](bool isError, std::string_view line) { lines.emplace_back(isError, std::string(line)); });
    Utils::Log("loaded");
    Utils::LogError("lost");
    Utils::SetLogSink({});
    Utils::Log("after reset");  // default sink again: not captured
    // Fatal on purpose: the two checks below index into the vector.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (std::pair<bool, std::string>{false, "loaded"}));
    EXPECT_EQ(lines[1], (std::pair<bool, std::string>{true, "lost"}));
}

}  // namespace
