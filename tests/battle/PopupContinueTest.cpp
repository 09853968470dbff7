/*
 * Takes a lost battle to its continue offer and follows the ways out of it: the countdown running
 * out, gems, a watched video, a video closed early, the close button and the back key. The tests
 * start a battle, lose it through LoseWith and act on the popup that it returns. An accepted offer
 * ends in ExpectPlayingOnWithHalf, which checks the battle that goes on, while a refused or lapsed
 * one waits for the result popup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleEndFixture.h"
#include "ui/CommonButton.h"
#include "ui/Popup_Warning.h"

namespace battleend {
namespace {

struct PopupContinueTest : BattleEndFixture {
    // Loses the battle with `living` monsters on the road; the offer opens after the result is recorded.
    Popup_Continue& LoseWith(int living) {
        // With zero there is nothing to wait for and the battle is lost at once. Otherwise the
        // wait ends on at least this many monsters, not exactly this many.
        if (living > 0) {
            EXPECT_TRUE(RunUntil([&] { return static_cast<int>(Enemy().enemyList().size()) >= living; }, 60 * 60));
        }
        EndBattle(false);
        EXPECT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Continue); }, 180));
        auto* offer = OpenPopup<Popup_Continue>(E_POPUP::Continue);
        // The ASSERT macros return without a value and do not fit a function that returns a
        // reference, so a missing popup throws and googletest reports the exception as a failure.
        if (!offer) throw std::runtime_error("no continue offer");
        return *offer;
    }
    std::string Count(Popup_Continue& offer) { return TextOf(offer, Popup_Continue::kCountDownPath); }
    bool Shown(Popup_Continue& offer, const char* path) { return Part(offer, path).ActiveInHierarchy(); }
    // After an accepted continue: half the monsters died and the wave clock runs from second 20.
    void ExpectPlayingOnWithHalf(int livingBefore) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(RunUntil([this] { return Game().gameState() == State::E_PLAY && !Game().bPause(); }, 600));
        EXPECT_FALSE(IsOpen(E_POPUP::Continue));
        EXPECT_FALSE(IsOpen(E_POPUP::Result));
        // Integer division favours the monsters: of 4 living 4 - 2 = 2 stay, and of 3 living 3 - 1
        // = 2 stay.
        EXPECT_EQ(static_cast<int>(Enemy().enemyList().size()), livingBefore - livingBefore / 2);
        EXPECT_GE(Game().elapsedTime(), ConstValue::CONTINUETIME);
        // The clock may already have moved on when the wait notices that play has resumed, hence a
        // window of half a second instead of an exact value.
        EXPECT_LT(Game().elapsedTime(), ConstValue::CONTINUETIME + 0.5f);
        EXPECT_FALSE(Game().bFinished());
    }
};

TEST_F(PopupContinueTest, CountdownLapsesAfterFiveSecondsAndTheDefeatGoesToItsResult) {
    StartBattle();
    const int gems = Base().curGem;
    Popup_Continue& offer = LoseWith(0);
    // Seeded with the opening text, because the loop adds a text only when it differs from the
    // last one.
    std::vector<std::string> shown{Count(offer)};
    int frames = 0;
    // The limit of 600 frames, twice the expected 300, ends the loop if the offer never closes.
    while (IsOpen(E_POPUP::Continue) && frames < 10 * 60) {
        Step();
        ++frames;
        // IsOpen is asked again since the step may have closed the offer; its closing text is
        // checked apart from the list.
        if (IsOpen(E_POPUP::Continue) && Count(offer) != shown.back()) shown.push_back(Count(offer));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(Count(offer), "0") << "the last second shows as the offer closes";
    // Five seconds of 60 frames, give or take the frame the clock crosses on.
    EXPECT_GE(frames, 299);
    EXPECT_LE(frames, 302);
    EXPECT_TRUE(Logged("CountDown Finish : "));
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 120));
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
    EXPECT_TRUE(Game().bFinished());
    EXPECT_EQ(Base().curGem, gems);
}

TEST_F(PopupContinueTest, FiftyGemsBuyTheContinue) {
    // SetGem takes a difference, not a new balance: with 30 gems this passes 90 and leaves 120.
    StartBattle(false, [] { SaveData::baseData->SetGem(120 - SaveData::baseData->curGem); });
    ASSERT_EQ(Base().curGem, 120);
    Popup_Continue& offer = LoseWith(4);
    // Counted after the loss, as more than four monsters may be on the road.
    const int living = static_cast<int>(Enemy().enemyList().size());
    EXPECT_TRUE(Shown(offer, Popup_Continue::kGemButtonPath));
    EXPECT_FALSE(Shown(offer, Popup_Continue::kBlockGemButtonPath));

    Click(offer, Popup_Continue::kGemButtonPath);
    // The price is taken with the press, before the battle resumes: 120 - 50 = 70.
    EXPECT_EQ(Base().curGem, 70);
    EXPECT_TRUE(offer.IsWaiting());
    ExpectPlayingOnWithHalf(living);
    // The gems were saved before the battle went on.
    EXPECT_FALSE(Base().bBasedataChanged);
    EXPECT_TRUE(Game().bAskContinue);

    // A second defeat goes straight to the result.
    EndBattle(false);
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 180));
    EXPECT_FALSE(IsOpen(E_POPUP::Continue));
    EXPECT_EQ(Base().curGem, 70);
}

TEST_F(PopupContinueTest, ShortOfGemsTheGreyedButtonDoesNothing) {
    // One gem below the price of 50, the highest balance that still falls short.
    StartBattle(false, [] { SaveData::baseData->SetGem(49 - SaveData::baseData->curGem); });
    Popup_Continue& offer = LoseWith(0);
    EXPECT_FALSE(Shown(offer, Popup_Continue::kGemButtonPath));
    EXPECT_TRUE(Shown(offer, Popup_Continue::kBlockGemButtonPath));
    Click(offer, Popup_Continue::kBlockGemButtonPath);
    Step(10);
    EXPECT_EQ(Base().curGem, 49);
    EXPECT_TRUE(IsOpen(E_POPUP::Continue));
    EXPECT_FALSE(offer.IsWaiting());
    // The close button refuses the offer at once.
    Click(offer, Popup_Continue::kCloseButtonPath);
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 60));
    EXPECT_FALSE(IsOpen(E_POPUP::Continue));
}

TEST_F(PopupContinueTest, AWatchedVideoBuysTheContinue) {
    StartBattle();
    const int gems = Base().curGem;
    Popup_Continue& offer = LoseWith(3);
    const int living = static_cast<int>(Enemy().enemyList().size());
    Click(offer, Popup_Continue::kAdsButtonPath);
    EXPECT_TRUE(Logged("[[[   Ads Start   ]]]"));
    // The video runs longer than the offer would: the countdown waits for it.
    WatchVideo();
    EXPECT_TRUE(Logged("Ads Suc"));
    ExpectPlayingOnWithHalf(living);
    // The video replaces the payment, so the gems stay as they were.
    EXPECT_EQ(Base().curGem, gems);
}

TEST_F(PopupContinueTest, AVideoClosedEarlyRefusesTheOffer) {
    StartBattle();
    Popup_Continue& offer = LoseWith(2);
    Click(offer, Popup_Continue::kAdsButtonPath);
    SkipVideo();
    EXPECT_TRUE(Logged("Ads Fail"));
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 60));
    EXPECT_FALSE(IsOpen(E_POPUP::Continue));
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
    // An accepted offer would have left 2 - 1 = 1 monster.
    EXPECT_EQ(static_cast<int>(Enemy().enemyList().size()), 2) << "no monster died for a refused offer";
}

TEST_F(PopupContinueTest, NoVideoReadyShowsTheMessageAndHaltsTheOffer) {
    // Passing true starts the battle with no video to show, as the null Video() below confirms.
    StartBattle(true);
    Popup_Continue& offer = LoseWith(0);
    Click(offer, Popup_Continue::kAdsButtonPath);
    EXPECT_TRUE(IsOpen(E_POPUP::Warning));
    EXPECT_EQ(Video(), nullptr);
    // The offer outlives its five seconds while the player decides.
    RunFor(8);
    // Nothing here closes the message; it goes by itself within the eight seconds.
    EXPECT_FALSE(IsOpen(E_POPUP::Warning));
    EXPECT_TRUE(IsOpen(E_POPUP::Continue));
    EXPECT_EQ(Top(), &offer);
    EXPECT_FALSE(Game().bFinished());
    // The message has gone and the offer takes presses again: a second try fails the same way.
    Click(offer, Popup_Continue::kAdsButtonPath);
    EXPECT_TRUE(IsOpen(E_POPUP::Warning));
    // Gives the second message time to go before the offer is closed.
    RunFor(2);
    Click(offer, Popup_Continue::kCloseButtonPath);
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 60));
}

TEST_F(PopupContinueTest, TheBackKeyRefusesTheOffer) {
    StartBattle();
    LoseWith(0);
    Eng().Keys().PressKey(engine::KeyCode::Escape);
    Step();
    ASSERT_TRUE(RunUntil([this] { return IsOpen(E_POPUP::Result); }, 60));
    EXPECT_FALSE(IsOpen(E_POPUP::Continue));
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
}

}  // namespace
}  // namespace battleend
