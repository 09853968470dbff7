/*
 * Opens the lobby's popups and checks what they show and what they change in settings, records and
 * scenes. Most tests boot a returning player and tap by name; the reward and ranking tests fetch
 * the popup from the controller and feed it lines directly. Event tests steer two shared things:
 * the notice flags, which hold the period and the rewards as text, and the server clock, which
 * reads a time kept in the fixture. Both are put back after each test.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "lobby/Popup_EventReward.h"
#include "lobby/Popup_Option.h"
#include "lobby/Popup_Eventmap.h"
#include "lobby/Popup_Ranking.h"
#include "lobby/Popup_Tutorial.h"
#include "lobby/RankingItem.h"
#include "lobby/WorldUIController.h"
#include "engine/Application.h"
#include "player/SaveData.h"
#include "ui/CommonButton.h"
#include "player/ServerClock.h"
#include "player/UtilsProgress.h"
#include "ui/Utils.h"
#include "player/TimeTicks.h"
#include "shell/MainController.h"
#include "shell/SoundController.h"

namespace lobbytest {
namespace {

namespace Utils = CustomUtils::Utils;

// The clock callback reads now through the fixture, so the fixture must outlive its use. TearDown
// replaces the callback because the shared clock lives on after the test.
struct LobbyPopupsTest : LobbyFixture {
    std::int64_t now = 0;
    void TearDown() override {
        LoginController::dic_noticeFlag.clear();
        ServerClock::Shared().SetDeviceClock({});
    }
    // The server clock at a moment of the year 2027, from here on.
    void SetServerNow(int month, int day, int hour, int minute) {
        now = TimeTicks::FromCivil(2027, month, day, hour, minute, 0);
        // The callback returns now afresh on each call, so a test can later move the time by
        // assigning or adding to it without installing the clock again.
        ServerClock::Shared().SetDeviceClock([this] { return now; });
    }
    const DataTable& Tables() { return *TableController::instance->dataTable; }
};

TEST_F(LobbyPopupsTest, EventMapOpensClosesAndComesSoonByItsFlagAndTheServerClock) {
    Boot(true);
    LoginController::dic_noticeFlag["EVENT_MAP_DURATION"] = "3-1-0-0/3-15-23-59";
    EnterLobby();
    struct Case {
        // The period runs from 1 March 00:00 to 15 March 23:59. At noon, 2 March lies inside it,
        // 16 March after it and 28 February before it.
        int month, day;
        bool open;
        E_LocalizeKey tag;  // cancel stands for an empty tag
    } cases[] = {{3, 2, true, E_LocalizeKey::cancel}, {3, 16, false, E_LocalizeKey::eventend},
                 {2, 28, false, E_LocalizeKey::comingsoon}};
    for (const Case& c : cases) {
        // The time is set before the tap because the popup judges the period when it opens. The
        // loop ends by closing it, so each case gets a new opening.
        SetServerNow(c.month, c.day, 12, 0);
        Tap("eventmap");
        ASSERT_TRUE(IsOpen(E_POPUP::Eventmap));
        const std::string at = std::to_string(c.month) + "/" + std::to_string(c.day);
        EXPECT_EQ(TextOf("text_EventTag"), c.tag == E_LocalizeKey::cancel ? "" : Tables().GetText(c.tag)) << at;
        EXPECT_EQ(Shown("Popup_Eventmap/gameStart"), c.open) << at;
        EXPECT_EQ(Shown("Popup_Eventmap/disableGameStartButton"), !c.open) << at;
        EXPECT_EQ(TextOf("text_EventDuration"), "3/1 00:00 - 3/15 23:59") << at;
        Tap("world");
        EXPECT_FALSE(IsOpen(E_POPUP::Eventmap));
    }
    // No flag: closed, with the ended tag.
    LoginController::dic_noticeFlag.clear();
    Tap("eventmap");
    EXPECT_FALSE(Shown("Popup_Eventmap/gameStart"));
    EXPECT_EQ(TextOf("text_EventDuration"), "");
}

TEST_F(LobbyPopupsTest, AnOpenEventGreysItsStartExactlyAtTheEndAndStartsTheEventBattle) {
    Boot(true);
    LoginController::dic_noticeFlag["EVENT_MAP_DURATION"] = "3-1-0-0/3-15-23-59";
    // Nine minutes before the end is within the hour, so the next look at the clock is due exactly
    // at the end, 540 seconds on.
    SetServerNow(3, 15, 23, 50);
    EnterLobby();
    Tap("eventmap");
    ASSERT_TRUE(Shown("Popup_Eventmap/gameStart"));
    // The clock runs on with the game, a second per 60 frames; the popup stays open the whole time.
    auto runSeconds = [&](int seconds) {
        // Frames and clock advance together, 60 frames to one second. Moving the clock alone would
        // not let the popup's own wait run out.
        for (int i = 0; i < seconds; ++i) {
            app->RunHeadless(60);
            now += TimeTicks::kPerSecond;
        }
    };
    // This makes 535 of the 540 seconds, so the start must still be offered.
    runSeconds(8 * 60 + 55);  // 23:58:55
    EXPECT_TRUE(Shown("Popup_Eventmap/gameStart"));
    // Ten more seconds end at 23:59:05. The button has to grey without another tap or a new
    // opening.
    runSeconds(10);  // past 23:59:00, the end
    EXPECT_FALSE(Shown("Popup_Eventmap/gameStart"));
    EXPECT_EQ(TextOf("text_EventTag"), Tables().GetText(E_LocalizeKey::eventend));

    // Opened again inside the period, its start leads into the event battle and back to its tab.
    now = TimeTicks::FromCivil(2027, 3, 10, 12, 0, 0);
    // Going to another tab closes the popup, so the next tap opens it again and it reads the time
    // that was just set back.
    Tap("world");
    Tap("eventmap");
    const int fuel = SaveData::baseData->curFuel;
    Tap("Popup_Eventmap/gameStart");
    ASSERT_TRUE(RunUntil([this] { return ActiveScene() == "MainScene"; }, 600));
    // The event battle runs under its own chapter index instead of that of a map page, but costs
    // the same fuel as a normal stage.
    EXPECT_EQ(MainController::instance->curChapterIndex, ConstValue::EVENTMAP_INDEX);
    EXPECT_EQ(SaveData::baseData->curFuel, fuel - ConstValue::FUEL_VALUE_PER_STAGE);
    SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene);
    ASSERT_TRUE(RunUntil([this] { return LobbyShown(); }, 600));
    EXPECT_TRUE(IsOpen(E_POPUP::Eventmap));
    EXPECT_EQ(WorldUIController::instance->bottomType(), WorldUIController::BottomType::eventmap);
}

TEST_F(LobbyPopupsTest, EventRewardsFillTheirLinesFromTheFlagInThePlayersLanguage) {
    Boot(true, {});
    app->Engine().Settings().SetInt("Language", 2);
    // The text is split at the bars: pairs of rank and reward first, then the description and the
    // link as the last two fields. Six fields therefore give two lines. Both languages are filled,
    // so that reading the wrong flag would show.
    LoginController::dic_noticeFlag["EVENT_MAP_REWARD"] = "1위|보석 500|2위|보석 300|설명|https://example.org/k";
    LoginController::dic_noticeFlag["EVENT_MAP_REWARD_ENG"] = "1st|500 gems|2nd-10th|300 gems|Ranks at the end|https://example.org/e";
    auto* popup = PopupController::instance->GetPopup<Popup_EventReward>(E_POPUP::EventReward);
    ASSERT_NE(popup, nullptr);
    popup->OpenPopup();
    ASSERT_GE(popup->text_rank.size(), 3u);
    EXPECT_EQ(popup->text_rank[0]->GetText(), "1st");
    EXPECT_EQ(popup->text_reward[1]->GetText(), "300 gems");
    EXPECT_EQ(popup->text_rank[2]->GetText(), "");  // the flag has two lines
    EXPECT_EQ(popup->text_desc->GetText(), "Ranks at the end");
    EXPECT_EQ(popup->text_link->GetText(), "https://example.org/e");
    // A tap on the link does two things at once: it closes the popup and hands the address to the
    // system.
    Tap("Popup_EventReward/Context/link");
    EXPECT_FALSE(IsOpen(E_POPUP::EventReward));
    EXPECT_EQ(app->Engine().App().LastOpenedURL(), "https://example.org/e");
    // An address that is not a web page is not handed to the system.
    popup = PopupController::instance->GetPopup<Popup_EventReward>(E_POPUP::EventReward);
    // Fill takes text in the same layout, here with a single pair: 1st and gems, then the
    // description and the address.
    popup->Fill("1st|gems|desc|file:///etc/passwd");
    Tap("Popup_EventReward/Context/link");
    // The last opened address is still the one from the first tap, which shows that this second
    // tap opened nothing.
    EXPECT_EQ(app->Engine().App().LastOpenedURL(), "https://example.org/e");
}

TEST_F(LobbyPopupsTest, SavingAnotherLanguageRedrawsTheLobbyInIt) {
    Boot(true);
    // The language is set before the lobby is built, so its texts are drawn in Korean and differ
    // from the English ones expected later.
    app->Engine().Settings().SetInt("Language", 1);
    EnterLobby();
    const std::string korean = TextOf("text_curStage");
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with the localised label.
    EXPECT_EQ(korean.rfind(Tables().GetText(E_LocalizeKey::TopStage), 0), 0u) << korean;
    Tap("button_setting");
    ASSERT_TRUE(IsOpen(E_POPUP::Option));
    Tap("button_language");
    EXPECT_TRUE(Shown("goLanguage"));
    EXPECT_TRUE(Shown("button_kor/On"));
    Tap("button_eng");
    EXPECT_TRUE(Shown("button_eng/On"));
    // Tapping a language only moves the mark in these checks. Saving is what brings the message
    // and then the rebuilt lobby.
    Tap("button_save");
    ASSERT_TRUE(WaitOpen(E_POPUP::Warning, 30));
    EXPECT_EQ(TextOf("msg"), Tables().GetText(E_LocalizeKey::lanChange));  // already in the new language
    // A new lobby frame, built in the new language.
    WorldUIController* before = WorldUIController::instance.Get();
    ASSERT_TRUE(RunUntil([&] { return WorldUIController::instance.Get() != before && LobbyShown(); }, 900));
    EXPECT_EQ(TextOf("text_curStage"), "Best wave : 0 / 12");
    app->RunHeadless(2);  // localised labels fill in on their first frame
    EXPECT_EQ(TextOf("world/On/Label"), "Lobby");
    EXPECT_EQ(app->Engine().Settings().GetInt("Language", 0), 2);
}

TEST_F(LobbyPopupsTest, OptionsSetSoundAndPictureAndKeepThemOnClose) {
    Boot(true);
    EnterLobby();
    Tap("button_setting");
    auto* bgm = Find("sliderBGM")->GetComponent<engine::Slider>();
    // No frame runs between setting the slider and reading the volume, so the change has to reach
    // the sound controller at once.
    bgm->SetValue(0.25f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->bgmVolume, 0.25f);
    Tap("sliderBGM_Mute");
    EXPECT_TRUE(SoundController::Instance()->bgmMute);
    EXPECT_TRUE(Shown("sliderBGM_Mute_Off"));
    Find("sliderContrast")->GetComponent<engine::Slider>()->SetValue(0.4f);
    EXPECT_FLOAT_EQ(SceneController::Instance()->contrast, 0.4f);
    Tap("sliderSaturation_Base");
    EXPECT_FLOAT_EQ(SceneController::Instance()->saturation, 0.5f);
    Tap("button_connectGuide");
    EXPECT_TRUE(Shown("goConnectGuide"));
    // Three seconds at 60 frames, plus five frames of slack, bring the guide past its time on
    // screen.
    app->RunHeadless(60 * 3 + 5);
    EXPECT_FALSE(Shown("goConnectGuide"));
    Tap("Popup_Option/Context/close");
    EXPECT_FALSE(IsOpen(E_POPUP::Option));
    // This reads the settings store, not the controller, so it proves that the contrast was kept
    // beyond the open popup.
    EXPECT_FLOAT_EQ(app->Engine().Settings().GetFloat("Contrast", 0), 0.4f);
    // Opened again it shows what was set.
    Tap("button_setting");
    EXPECT_FLOAT_EQ(Find("sliderBGM")->GetComponent<engine::Slider>()->Value(), 0.25f);
    EXPECT_FALSE(Shown("DeveloperPanel"));  // only in a developer run
}

TEST_F(LobbyPopupsTest, GuidePagesByCategoryAndArrowsStopAtTheEnds) {
    Boot(true);
    EnterLobby();
    Tap("button_guide");
    ASSERT_TRUE(IsOpen(E_POPUP::Tutorial));
    // The left arrow on page 1 must stay there and not wrap round to page 15.
    Tap("pageL");
    EXPECT_EQ(TextOf("text_Page"), "1 / 15");
    Tap("pageR");
    EXPECT_EQ(TextOf("text_Page"), "2 / 15");
    EXPECT_TRUE(Shown("goPage2"));
    EXPECT_FALSE(Shown("goPage1"));
    struct Case {
        const char* button;
        // The page each category button leads to. The cases go forward to 5 and 12 and then back
        // to 1, so jumps in both directions are covered.
        int page;
    } cases[] = {{"IngamePage", 5}, {"InvenPage", 12}, {"WorldPage", 1}};
    for (const Case& c : cases) {
        Tap(c.button);
        EXPECT_EQ(TextOf("text_Page"), std::to_string(c.page) + " / 15") << c.button;
        // Titles and descriptions are looked up by a key made of a fixed word and the page number
        // counted from 1, such as guideTitle12.
        EXPECT_EQ(TextOf("text_subTitle"), Tables().GetText("guideTitle" + std::to_string(c.page)));
        EXPECT_EQ(TextOf("text_desc"), Tables().GetText("guideDesc" + std::to_string(c.page)));
    }
    auto* tutorial = dynamic_cast<Popup_Tutorial*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(tutorial, nullptr);
    tutorial->SetPage(14);
    Tap("pageR");
    EXPECT_EQ(TextOf("text_Page"), "15 / 15");
    // The inventory category begins at page 12, so page 15 belongs to it. The category mark must
    // follow the page even when no category button was tapped.
    EXPECT_TRUE(tutorial->InvenPage->IsOn());
    EXPECT_FALSE(tutorial->WorldPage->IsOn());
}

TEST_F(LobbyPopupsTest, PlayerCardShowsLevelExperienceAndNickname) {
    Boot(true);
    SaveData::baseData->SetNickname("Ada");
    EnterLobby();
    Tap("button_info");
    ASSERT_TRUE(IsOpen(E_POPUP::UserInfo));
    // The experience needed comes from the level table for the player's current level, so the
    // check holds if the table's numbers are changed.
    const int need = Tables().dic_LevelData.Find(SaveData::baseData->userLevel)->userExp;
    EXPECT_EQ(TextOf("Popup_UserInfo/Context/text_exp"), "0 / " + std::to_string(need));
    EXPECT_EQ(TextOf("text_nickname"), "Ada");
    Tap("button_close");
    EXPECT_FALSE(IsOpen(E_POPUP::UserInfo));
}

// The ranking's 25 rows, read as the line indexes they show.
std::vector<int> RowLines(Popup_Ranking& popup) {
    std::vector<int> lines;
    for (RankingItem* row : popup.Rows()) lines.push_back(row->Index);
    return lines;
}

std::vector<int> Range(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) v.push_back(from + i);
    return v;
}

TEST_F(LobbyPopupsTest, RankingRowsMoveAndRefillInBlocksOfFiveAsTheListScrolls) {
    Boot(true);
    auto* popup = PopupController::instance->GetPopup<Popup_Ranking>(E_POPUP::Ranking);
    ASSERT_NE(popup, nullptr);
    popup->OpenPopup();
    app->RunHeadless(2);
    std::vector<UserRankInfo> lines;
    // Thirty lines with falling waves and scores: index 5 is player6 at rank 6 with wave 35 and
    // score 25,000. There are more lines than the 25 rows, so scrolling has to refill.
    for (int i = 0; i < 30; ++i) lines.emplace_back(i + 1, "player" + std::to_string(i + 1), 40 - i, 1000 * (30 - i));
    // The result is passed in directly, so the test needs no ranking server. The own line comes
    // separately from the list.
    popup->OnRanking(lines, UserRankInfo(2, "me", 39, 29000));
    EXPECT_EQ(RowLines(*popup), Range(0, 25));
    EXPECT_EQ(popup->myRankingItem->text_rank->GetText(), "2");
    EXPECT_TRUE(popup->myRankingItem->img_icon->Owner().ActiveSelf());  // silver for the second place

    const int h = popup->itemBaseHeight;
    auto scrollTo = [&](int rows) {
        const engine::Vec3 p = popup->tsRanking->GetTransform().LocalPosition();
        // The list is placed half a row past the wanted row, such as 11.5 rows for 11, so small
        // rounding errors cannot tip it into the neighbouring row.
        popup->tsRanking->GetTransform().SetLocalPosition({p.x, static_cast<float>(rows * h + h / 2), p.z});
        app->RunHeadless(2);
    };
    scrollTo(11);
    EXPECT_EQ(RowLines(*popup), Range(5, 25));
    scrollTo(16);
    EXPECT_EQ(RowLines(*popup), Range(10, 25));
    // Lines past the list show a dash and zeros.
    EXPECT_EQ(popup->Rows().back()->text_name->GetText(), "-");
    EXPECT_EQ(popup->Rows().front()->text_name->GetText(), "player11");
    // Back up a block: the top rows are refilled with their lines.
    scrollTo(11);
    EXPECT_EQ(RowLines(*popup), Range(5, 25));
    EXPECT_EQ(popup->Rows().front()->text_name->GetText(), "player6");
    // The score is checked as well as the name, since a row that moved back without being refilled
    // would still show the values of a later line.
    EXPECT_EQ(popup->Rows().front()->text_score->GetText(), "25,000");
    scrollTo(0);
    EXPECT_EQ(RowLines(*popup), Range(0, 25));
    // At the far end the rows stop at lines 75 to 99.
    for (int rows = 0; rows <= 100; rows += 2) scrollTo(rows);
    // The loop above goes two rows at a time, so no step skips a whole block of five. With 25 rows
    // the last start is 75, which makes 100 lines in all.
    EXPECT_EQ(RowLines(*popup), Range(75, 25));
}

TEST_F(LobbyPopupsTest, RankingWithoutLinesShowsNumberedDashesAndNoOwnRank) {
    Boot(true);
    auto* popup = PopupController::instance->GetPopup<Popup_Ranking>(E_POPUP::Ranking);
    popup->OpenPopup();
    // An empty list and no own line are a valid answer. The rows keep counting their places, while
    // names and the own rank become dashes.
    popup->OnRanking({}, std::nullopt);
    ASSERT_EQ(popup->Rows().size(), 25u);
    EXPECT_EQ(popup->Rows()[24]->text_rank->GetText(), "25");
    EXPECT_EQ(popup->Rows()[24]->text_name->GetText(), "-");
    EXPECT_EQ(popup->myRankingItem->text_rank->GetText(), "-");
    // The icon depends on the place and not on having a player: the fourth row has none, while the
    // first shows its own even over a dash.
    EXPECT_FALSE(popup->Rows()[3]->img_icon->Owner().ActiveSelf());
    EXPECT_TRUE(popup->Rows()[0]->img_icon->Owner().ActiveSelf());
}

}  // namespace
}  // namespace lobbytest

namespace lobbytest {
namespace {

TEST_F(LobbyPopupsTest, DeveloperPanelGrantsTanksGemsAndPiecesAndClearsTheFirstChapters) {
    Boot(true);
    // The switch is static and is set before the options open, as the panel has to be there when
    // the popup is shown.
    Popup_Option::developerPanel = true;  // as a run started with --developer
    EnterLobby();
    Tap("button_setting");
    ASSERT_TRUE(Shown("DeveloperPanel"));
    const int gems = SaveData::baseData->curGem;
    Tap("Debug4");
    EXPECT_EQ(SaveData::baseData->curGem, gems + 1000);
    EXPECT_EQ(TextOf("text_gem_CurGem"), Utils::GetCommaFormat(gems + 1000));
    Tap("Debug0");
    // Debug0 grants tanks 6 to 13, and each must be marked as owned in the inventory record.
    for (int kind = 6; kind <= 13; ++kind) EXPECT_TRUE(SaveData::invenData->GetInvenData(kind)->isGain) << kind;
    const int pieces = SaveData::invenData->GetInvenData(0)->remainPiece;
    Tap("Debug3");
    EXPECT_EQ(SaveData::invenData->GetInvenData(0)->remainPiece, pieces + 100);
    Tap("Debug5");
    // Three seconds of frames let the chapter records settle before they are read. Chapter 4 is
    // checked too, so that clearing more than the first four would fail.
    app->RunHeadless(60 * 3);
    for (int chapter = 0; chapter <= 3; ++chapter) EXPECT_TRUE(Utils::GetChapterCleared(chapter)) << chapter;
    EXPECT_FALSE(Utils::GetChapterCleared(4));
    // Saved: a new start of the game reads the same gems.
    Tap("Popup_Option/Context/close");
    // The frames give the save time to finish before the game is started again on the same
    // profile.
    app->RunHeadless(30);
    Boot(true);
    // The record is fetched anew through SaveData, since one held from before the second start
    // could belong to the game that has ended.
    EXPECT_EQ(SaveData::baseData->curGem, gems + 1000);
}

}  // namespace
}  // namespace lobbytest
