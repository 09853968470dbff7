/*
 * Runs the whole lobby against a notice stored through the admin command and checks what the
 * player sees and is granted. A notice goes into the data folder first, then the game boots on
 * that folder and enters the lobby, where the popup opens and the save data changes. The saved
 * notice number decides whether a notice counts as new, so the tests restart the game on the same
 * folder to prove that nothing is granted twice.
 */
#include <gtest/gtest.h>

#include "LobbyFixture.h"

#include <sstream>

#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "lobby/Popup_NoticeReward.h"
#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/SaveData.h"

namespace lobbytest {
namespace {

struct NoticeRewardTest : LobbyFixture {
    void Notice(const std::string& content) {
        std::ostringstream out, err;
        const std::vector<std::string> args{"admin", "--data-dir", dir.string(), "notice", "add",
                                            "--title", "NOTICE_AND_REWARD", "--content", content};
        ASSERT_EQ(RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), out, err), 0) << err.str();
    }
    // A tank with no inventory entry counts as zero pieces, so a before and after comparison also
    // works for a tank not yet owned.
    int Pieces(int tank) {
        const InvenTankData* t = SaveData::invenData->GetInvenData(tank);
        return t ? t->totalPiece : 0;
    }
    // The old app is destroyed before the new one boots on the same folder. The 60 frames give a
    // popup time to appear, so a later check that none is open means something.
    void Restart() {
        app.reset();
        Boot(true, {E_POPUP::DailyReward});
        EnterLobby();
        app->RunHeadless(60);
    }
};

TEST_F(NoticeRewardTest, ANoticeIsShownAndGrantedOnceAndNotAgainAtTheNextStart) {
    Notice("7/공지-Notice/보상-Your reward/3-30-4,2-100");
    Boot(true, {E_POPUP::DailyReward});
    // Both baselines are read before the lobby is entered, because entering it is what leads to
    // the grant. The reward part 3-30-4 then adds 30 pieces of tank 4, and 2-100 adds 100 gems.
    const int pieces = Pieces(4);
    const int gems = SaveData::baseData->curGem;
    EnterLobby();
    ASSERT_TRUE(WaitOpen(E_POPUP::NoticeReward));
    EXPECT_EQ(TextOf("Popup_NoticeReward/Context/text_title"), "Notice");
    EXPECT_EQ(TextOf("Popup_NoticeReward/Context/text_notice"), "Your reward");
    EXPECT_TRUE(Shown("Popup_NoticeReward/Context/goReward"));
    EXPECT_EQ(Pieces(4), pieces + 30);
    EXPECT_EQ(SaveData::baseData->curGem, gems + 100);
    EXPECT_EQ(SaveData::baseData->noticeAndRewardIndex, 7);
    auto* popup = dynamic_cast<Popup_NoticeReward*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SlotCount(), 2u);
    Tap("Popup_NoticeReward/Context/confirm");
    // The lobby goes on to the daily gift once the notice has closed.
    ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 120));
    EXPECT_FALSE(IsOpen(E_POPUP::NoticeReward));

    Restart();
    EXPECT_FALSE(IsOpen(E_POPUP::NoticeReward));
    EXPECT_EQ(Pieces(4), pieces + 30);
    EXPECT_EQ(SaveData::baseData->curGem, gems + 100);
    EXPECT_EQ(SaveData::baseData->noticeAndRewardIndex, 7);

    // The next notice number is shown again; a notice without rewards shows no reward list.
    Notice("8/공지-Second/내용-Just news");
    Restart();
    ASSERT_TRUE(WaitOpen(E_POPUP::NoticeReward));
    EXPECT_EQ(TextOf("Popup_NoticeReward/Context/text_title"), "Second");
    EXPECT_FALSE(Shown("Popup_NoticeReward/Context/goReward"));
    EXPECT_EQ(SaveData::baseData->curGem, gems + 100);
}

TEST_F(NoticeRewardTest, AMalformedOrUnknownTankNoticeIsNotShownAndGrantsNothing) {
    // One bad part voids the whole notice: 2-100,x and 2-100,3-30-9999 both begin with a valid 100
    // gems, yet the gem count must not move. The other two lack a tank number and the keys before
    // title and text.
    for (const char* flag : {"7/공지-Notice/보상-Reward/3-30", "7/공지-Notice/보상-Reward/2-100,x", "7/Notice/Reward/2-100",
                             "7/공지-Notice/보상-Reward/2-100,3-30-9999"}) {
        SCOPED_TRACE(flag);
        Notice(flag);
        Boot(true, {E_POPUP::DailyReward});
        const int gems = SaveData::baseData->curGem;
        EnterLobby(true);
        // The lobby carries on as without a notice.
        ASSERT_TRUE(WaitOpen(E_POPUP::DailyReward, 120));
        EXPECT_FALSE(IsOpen(E_POPUP::NoticeReward));
        EXPECT_EQ(SaveData::baseData->curGem, gems);
        // All rounds share one data folder, so a number saved by an earlier round would show up
        // here too.
        EXPECT_EQ(SaveData::baseData->noticeAndRewardIndex, 0);
        app.reset();
    }
}

}  // namespace
}  // namespace lobbytest
