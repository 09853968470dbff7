/*
 * Checks how operator notices, pairs of a title and a text value, are validated and read. The
 * title picks the format; Problem returns an empty text for a value that fits and otherwise a
 * message quoting that format. Read builds on this for the game, giving the text null for a flag
 * that is absent or malformed. The remaining tests take valid values apart: versions, the login
 * notice, the piece event and the reward list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/UtilsLog.h"
#include "online/NoticeAndReward.h"
#include "online/NoticeFlags.h"

namespace {

using ITEM_TYPE = ConstValue::ITEM_TYPE;

struct Case {
    const char* title;
    const char* value;
};

// Some limits shown here are easy to break. Dates carry no year, so 29 February is accepted, and a
// period may start and end in the same minute. Titles are split at their first hyphen, which lets
// Log-in bonus keep its own. USER_DATA_DELETE takes any text that is not empty.
TEST(NoticeFlagsTest, ValuesThatFitTheirFlag) {
    for (const Case& c : std::vector<Case>{
             {"AOS_VERSION", "1.05"},
             {"AOS_VERSION", "2"},
             {"LOGIN_NOTICE", "false;k_점검:e_Maintenance"},
             {"LOGIN_NOTICE", "True;k_서버 점검 중:e_Back at noon"},
             {"USER_DATA_DELETE", "anything at all"},
             {"EVENT_MAP_DURATION", "3-1-0-0/3-15-23-59"},
             {"EVENT_MAP_DURATION", "2-29-0-0/2-29-23-59"},
             {"EVENT_MAP_DURATION", "5-5-10-0/5-5-10-0"},
             {"EVENT_MAP_REWARD", "1위|보석 500|설명|https://example.org"},
             {"EVENT_MAP_REWARD_ENG", "Ranks at the end|https://example.org"},
             {"SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59/4-7-9"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-100"},
             {"NOTICE_AND_REWARD", "8/공지-Log-in bonus/보상-Reward"},
             {"NOTICE_AND_REWARD", "9/a-b/c-d/1-500,3-30-4,4-10,5-1-6,8-20"},
         })
        EXPECT_EQ(NoticeFlags::Problem(c.title, c.value), "") << c.title << " " << c.value;
}

TEST(NoticeFlagsTest, MalformedValuesAreRefusedNamingTheFormat) {
    // Days are checked against the length of the month, so 2-30 and 4-31 fail, as does a period
    // that ends before it starts. Signs, spaces, surplus separators and numbers too large for an
    // int are refused too. In rewards, code 3 needs a third number, as in 3-30-4, and code 5
    // accepts only an amount of 1, so 5-1-6 passes and 5-2-6 does not.
    for (const Case& c : std::vector<Case>{
             {"AOS_VERSION", ""},
             {"AOS_VERSION", "null"},
             {"AOS_VERSION", "1.0x"},
             {"AOS_VERSION", "1.05.2"},
             {"AOS_VERSION", "-1.05"},
             {"AOS_VERSION", ".5"},
             {"AOS_VERSION", "1."},
             {"AOS_VERSION", " 1.05"},
             {"LOGIN_NOTICE", "false"},
             {"LOGIN_NOTICE", "maybe;k_점검:e_Maintenance"},
             {"LOGIN_NOTICE", "false;k_점검"},
             {"LOGIN_NOTICE", "false;k_점검:e_Maintenance:x_more"},
             {"LOGIN_NOTICE", "false;k_점검:eMaintenance"},
             {"LOGIN_NOTICE", "false;k_점검:e_"},
             {"LOGIN_NOTICE", "false;k_a;b:e_c"},
             {"USER_DATA_DELETE", ""},
             {"EVENT_MAP_DURATION", "3-1-0/3-15"},
             {"EVENT_MAP_DURATION", "3-1-0-0"},
             {"EVENT_MAP_DURATION", "13-1-0-0/3-15-23-59"},
             {"EVENT_MAP_DURATION", "2-30-0-0/3-15-23-59"},
             {"EVENT_MAP_DURATION", "4-31-0-0/5-1-0-0"},
             {"EVENT_MAP_DURATION", "3-1-24-0/3-15-23-59"},
             {"EVENT_MAP_DURATION", "3-1-0-60/3-15-23-59"},
             {"EVENT_MAP_DURATION", "3-15-0-0/3-1-0-0"},
             {"EVENT_MAP_DURATION", "3-1-0-0/3-15-23-59/"},
             {"EVENT_MAP_DURATION", "3-1-0-+1/3-15-23-59"},
             {"EVENT_MAP_DURATION", "3-1-0-99999999999999999999/3-15-23-59"},
             {"EVENT_MAP_REWARD", "1위|보석 500|설명"},
             {"EVENT_MAP_REWARD_ENG", "only one"},
             {"SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59"},
             {"SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59/4-7"},
             {"SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59/4-7-x"},
             {"SHOP_EVENT_PIECE", "3-1-0/3-15-23-59/4-7-9"},
             {"NOTICE_AND_REWARD", "7/공지-Notice"},
             {"NOTICE_AND_REWARD", "x/공지-Notice/보상-Reward"},
             {"NOTICE_AND_REWARD", "0/공지-Notice/보상-Reward"},
             {"NOTICE_AND_REWARD", "7/공지 Notice/보상-Reward"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-100,"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/3-30"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/5-1"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/5-2-6"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-100-4"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-0"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2--100"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/1-3000000000"},
             {"NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-100/extra"},
         }) {
        const std::string problem = NoticeFlags::Problem(c.title, c.value);
        // The format is taken from the flag's own entry, so rewording it there does not break this
        // test.
        const NoticeFlags::Flag* flag = NoticeFlags::Find(c.title);
        ASSERT_NE(flag, nullptr) << c.title;
        EXPECT_NE(problem.find(std::string(flag->format)), std::string::npos) << c.title << " " << c.value << ": " << problem;
    }
    // The title lacks a letter. An unknown title is a problem in itself, even with a value that
    // would fit the real flag.
    EXPECT_NE(NoticeFlags::Problem("EVENT_MAP_DURATON", "3-1-0-0/3-15-23-59"), "");
}

TEST(NoticeFlagsTest, TheCheckedReadingLogsABadFlagOnceAndReadsItAsAbsent) {
    std::vector<std::string> errors;
    // Keeps error lines only. The sink refers to the local list above, so it has to be removed
    // before the test returns.
    CustomUtils::Utils::SetLogSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    const NoticeFlags::FlagMap flags = {{"EVENT_MAP_DURATION", "3-1-0/3-15"}, {"AOS_VERSION", "1.05"}};
    EXPECT_EQ(NoticeFlags::Read(flags, "EVENT_MAP_DURATION"), "null");
    // Read a second time on purpose: the answer is the same, but the count below allows just one
    // logged line.
    EXPECT_EQ(NoticeFlags::Read(flags, "EVENT_MAP_DURATION"), "null");
    EXPECT_EQ(NoticeFlags::Read(flags, "AOS_VERSION"), "1.05");
    // This flag is not in the map at all. It reads as null like the malformed one, but adds no
    // error.
    EXPECT_EQ(NoticeFlags::Read(flags, "SHOP_EVENT_PIECE"), "null");
    CustomUtils::Utils::SetLogSink({});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("EVENT_MAP_DURATION"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("month-day-hour-minute/month-day-hour-minute"), std::string::npos) << errors[0];
}

TEST(NoticeFlagsTest, VersionsCompareAsDecimalNumbers) {
    // Dereferences the result without a check, so it may be given valid versions only.
    auto v = [](const char* text) { return *NoticeFlags::ParseVersion(text); };
    EXPECT_LT(v("1.03"), v("1.05"));
    EXPECT_EQ(v("1.03"), v("1.030"));
    EXPECT_EQ(v("01.1"), v("1.10"));
    EXPECT_LT(v("1.1"), v("1.15"));
    // The part after the point is a decimal fraction, not a counter: 1.05 is below 1.1 because
    // 0.05 is less than 0.10. Comparing 5 with 1 would turn the order round. For the same reason a
    // trailing zero changes nothing.
    EXPECT_LT(v("1.05"), v("1.1"));
    EXPECT_LT(v("9.99"), v("10"));
    EXPECT_GT(v("2"), v("1.999"));
    // An app version of three numbers reads as its first two.
    EXPECT_EQ(NoticeFlags::LeadingVersion("0.1.0"), v("0.1"));
    EXPECT_EQ(NoticeFlags::LeadingVersion("1.05"), v("1.05"));
    // With no number at the front there is no version, so the result is empty and not zero.
    EXPECT_FALSE(NoticeFlags::LeadingVersion("dev"));
}

TEST(NoticeFlagsTest, LoginNoticeAndPiecesOfTheirParts) {
    auto notice = NoticeFlags::ParseLoginNotice("true;k_점검:e_Maintenance");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->block);
    // The k_ and e_ marks select the language and are not part of the message.
    EXPECT_EQ(notice->korean, "점검");
    EXPECT_EQ(notice->english, "Maintenance");
    auto event = NoticeFlags::ParsePieceEvent("12-24-18-0/12-31-23-59/4-7-19");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->period.start.month, 12);
    EXPECT_EQ(event->period.end.minute, 59);
    // The last part holds exactly three numbers, kept in the order written.
    EXPECT_EQ(event->kinds, (std::array<int, 3>{4, 7, 19}));
}

TEST(NoticeAndRewardTest, ReadsTheRewardCodes) {
    auto notice = NoticeAndReward::Parse("9/공지-Log-in bonus/보상 내용-Your reward/1-500,2-100,3-30-4,4-10,5-1-6,8-20");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->index, 9);
    EXPECT_EQ(notice->Title(true), "공지");
    EXPECT_EQ(notice->Title(false), "Log-in bonus");
    EXPECT_EQ(notice->Text(false), "Your reward");
    EXPECT_TRUE(notice->hasRewards);
    // Each item is type, kind and amount, while the text puts the amount before the kind: 3-30-4
    // becomes 30 pieces of kind 4, and 5-1-6 one tank of kind 6. Codes without a kind get -1.
    const std::vector<RewardItem> want = {
        {ITEM_TYPE::GOLD, -1, 500}, {ITEM_TYPE::REDJAM, -1, 100}, {ITEM_TYPE::PIECE, 4, 30},
        {ITEM_TYPE::FUEL, -1, 10},  {ITEM_TYPE::TANK, 6, 1},      {ITEM_TYPE::GOLD, -1, 20},  // an unknown code is gold
    };
    EXPECT_EQ(notice->rewards, want);

    // The reward part may be left out; hasRewards then tells the game that the notice is text
    // only.
    auto plain = NoticeAndReward::Parse("3/가-A/나-B");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->hasRewards);
    EXPECT_TRUE(plain->rewards.empty());
}

}  // namespace
