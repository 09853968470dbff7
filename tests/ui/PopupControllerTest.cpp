/*
 * Runs the popup controller in a live engine and checks three things it keeps: the stack of open
 * popups, the list of closed ones kept for reuse, and the single block object they share. Tests
 * ask for popups by kind, close them, then read back the lists, depths, sibling order and active
 * flags. The fixture registers Option with duplicates allowed and Notice and UserInfo without, so
 * the kind chosen decides whether a second request adds an instance. Closes here pass false as the
 * third argument, so no save delays them and the results can be checked at once. The last test
 * uses real presses and stepped frames instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/Popup_Common.h"
#include "ui/Popup_Warning.h"

namespace popuptest {
namespace {

using engine::Vec2;

// The local z reflects the place in the stack, counted from one and negated: the bottom popup is
// at -1, the next at -2.
float Depth(const PopupBase& p) { return p.GetTransform().LocalPosition().z; }

TEST_F(PopupFixture, OpenPopupsStackAtFallingDepthAboveTheBlock) {
    auto* first = popups->GetPopup<Popup_Common>(E_POPUP::Common);
    ASSERT_NE(first, nullptr);
    auto* second = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(Depth(*first), -1.0f);
    EXPECT_EQ(Depth(*second), -2.0f);
    ASSERT_EQ(popups->GetOpenPopupList().size(), 2u);
    // The list runs from the oldest open popup to the newest, so index 0 is the bottom and the
    // last entry is the current popup.
    EXPECT_EQ(popups->GetOpenPopupList()[0].Get(), first);
    EXPECT_EQ(popups->CurPopupOpen(), second);
    EXPECT_TRUE(popups->IsPopupOpen());
    EXPECT_EQ(first->GetPopupType(), E_POPUP::Common);

    // The block is shown, first among the canvas's children; the newest popup is drawn last.
    ASSERT_NE(popups->Block(), nullptr);
    EXPECT_TRUE(popups->Block()->ActiveSelf());
    EXPECT_EQ(popups->Block()->SiblingIndex(), 0);
    const auto& canvas = popups->Owner();
    EXPECT_EQ(canvas.Child(canvas.ChildCount() - 1), &second->Owner());
}

TEST_F(PopupFixture, KindWithoutDuplicatesGivesTheOpenInstanceAndIgnoresTheNewActions) {
    std::vector<std::string> log;
    auto* a = popups->GetPopup<TestPopup>(E_POPUP::Notice, [&] { log.push_back("open1"); }, [&] { log.push_back("close1"); });
    // Notice is still open, so this request only returns it. Neither "open2" nor "close2" may
    // reach the log.
    auto* b = popups->GetPopup<TestPopup>(E_POPUP::Notice, [&] { log.push_back("open2"); }, [&] { log.push_back("close2"); });
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(popups->GetOpenPopupList().size(), 1u);
    EXPECT_EQ(a->initCount, 1);  // handed out as it stands: not set up again

    a->OpenPopup();
    a->OpenPopup();  // the open actions ran once and were emptied
    // The stored close action runs first, then the callback given to this call, which the expected
    // order below pins down.
    a->ClosePopup(false, [&] { log.push_back("callback"); }, false);
    EXPECT_EQ(log, (std::vector<std::string>{"open1", "close1", "callback"}));
    EXPECT_FALSE(popups->IsPopupOpen());
}

TEST_F(PopupFixture, KindWithDuplicatesOpensASecondInstanceAbove) {
    auto* a = popups->GetPopup<TestPopup>(E_POPUP::Option);
    auto* b = popups->GetPopup<TestPopup>(E_POPUP::Option);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Depth(*a), -1.0f);
    EXPECT_EQ(Depth(*b), -2.0f);
    EXPECT_EQ(popups->CurPopupOpen(), b);
}

TEST_F(PopupFixture, ClosedPopupIsCachedAndReusedWithItsSetUpRunAgain) {
    auto* a = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    ASSERT_NE(a, nullptr);
    // Counted while the popup is open. Closing keeps the object as a child of the canvas, so
    // reopening it must not raise this number.
    const std::size_t children = popups->Owner().ChildCount();
    a->ClosePopup(false, {}, false);
    EXPECT_FALSE(a->Owner().ActiveSelf());
    ASSERT_EQ(popups->GetClosedPopupList().size(), 1u);
    EXPECT_EQ(popups->GetClosedPopupList()[0].Get(), a);

    // Another kind opened meanwhile does not take it.
    auto* other = popups->GetPopup<TestPopup>(E_POPUP::Option);
    ASSERT_NE(other, a);
    auto* again = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    EXPECT_EQ(again, a);
    EXPECT_TRUE(a->Owner().ActiveSelf());
    // Unlike a request for an open instance, taking a popup from the closed list runs InitUI
    // again.
    EXPECT_EQ(a->initCount, 2);
    // The depth comes from the present stack, not from the first opening: Option now holds -1, so
    // the reused popup moves from -1 to -2.
    EXPECT_EQ(Depth(*a), -2.0f);
    EXPECT_TRUE(popups->GetClosedPopupList().empty());
    EXPECT_EQ(popups->Owner().ChildCount(), children + 1);  // only the Option popup is new
}

TEST_F(PopupFixture, CallerCloseActionRunsWhileThePopupIsStillOnTheStack) {
    // Declared before the request because the close action captures it by reference and compares
    // it only when it runs, after the assignment.
    TestPopup* a = nullptr;
    bool onStackDuringAction = false;
    bool offStackInCallback = false;
    a = popups->GetPopup<TestPopup>(E_POPUP::Notice, {}, [&] { onStackDuringAction = popups->CurPopupOpen() == a; });
    a->Del_Close.push_back([&] { offStackInCallback = !popups->IsPopupOpen(); });  // appended after the handler
    a->ClosePopup(false, {}, false);
    EXPECT_TRUE(onStackDuringAction);
    EXPECT_TRUE(offStackInCallback);
    EXPECT_TRUE(a->Del_Close.empty());

    // Its close actions have run: closing again leaves the stack alone.
    auto* b = popups->GetPopup<TestPopup>(E_POPUP::Option);
    // Here b is the only open popup, so a close that merely dropped the top entry would wrongly
    // remove it.
    a->CloseCallback();
    EXPECT_EQ(popups->CurPopupOpen(), b);
}

TEST_F(PopupFixture, ClosingAPopupBeneathTheTopTakesThatPopupOff) {
    auto* below = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    auto* top = popups->GetPopup<TestPopup>(E_POPUP::Option);
    // Removal goes by the popup itself, not by position: the older one leaves and the top one
    // stays open and active.
    below->ClosePopup(false, {}, false);
    ASSERT_EQ(popups->GetOpenPopupList().size(), 1u);
    EXPECT_EQ(popups->CurPopupOpen(), top);
    EXPECT_TRUE(top->Owner().ActiveSelf());
    EXPECT_FALSE(below->Owner().ActiveSelf());
    EXPECT_TRUE(popups->Block()->ActiveSelf());
}

TEST_F(PopupFixture, UserInfoOpensWithoutTheBlockAndTheLastCloseHidesIt) {
    auto* info = popups->GetPopup<TestPopup>(E_POPUP::UserInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(popups->Block()->ActiveSelf());
    auto* notice = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    EXPECT_TRUE(popups->Block()->ActiveSelf());
    notice->ClosePopup(false, {}, false);
    // Only UserInfo is left, a kind that did not show the block when it opened, yet the block
    // stays. It is hidden when the stack becomes empty, not when a certain kind closes.
    EXPECT_TRUE(popups->Block()->ActiveSelf());  // one popup is still open
    info->ClosePopup(false, {}, false);
    EXPECT_FALSE(popups->Block()->ActiveSelf());
}

TEST_F(PopupFixture, KindWithoutTemplateYieldsNothingAndChangesNothing) {
    // UserInfo leaves the block hidden, so a failed request that still showed the block would be
    // noticed at the end.
    auto* open = popups->GetPopup<TestPopup>(E_POPUP::UserInfo);
    EXPECT_EQ(popups->GetPopup(E_POPUP::Post), nullptr);
    EXPECT_EQ(popups->GetPopup(E_POPUP::Ranking), nullptr);
    EXPECT_EQ(popups->GetOpenPopupList().size(), 1u);
    EXPECT_EQ(popups->CurPopupOpen(), open);
    EXPECT_FALSE(popups->Block()->ActiveSelf());
}

TEST_F(PopupFixture, AskingForTheWrongClassPutsThePopupBackUnopened) {
    bool closeRan = false;
    // The Notice template carries a TestPopup, so the request for a Popup_Warning cannot be met.
    // The caller gets null, and the close action it passed must not run, since nothing was opened
    // for it.
    EXPECT_EQ(popups->GetPopup<Popup_Warning>(E_POPUP::Notice, {}, [&] { closeRan = true; }), nullptr);
    EXPECT_FALSE(popups->IsPopupOpen());
    EXPECT_FALSE(popups->Block()->ActiveSelf());
    EXPECT_FALSE(closeRan);
    // The failed request must not use up the kind: asking with the right class still works.
    EXPECT_NE(popups->GetPopup<TestPopup>(E_POPUP::Notice), nullptr);
}

TEST_F(PopupFixture, RaisedBlockReturnsDirectlyBeneathTheRememberedPopup) {
    auto* a = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    auto* b = popups->GetPopup<TestPopup>(E_POPUP::Option);
    engine::SceneObject* block = popups->Block();
    // Moves the block to the end of the siblings and remembers b. The order is now a, b, block.
    popups->ChanageBlockLastSibling(&b->Owner());
    EXPECT_EQ(block->SiblingIndex(), static_cast<int>(popups->Owner().ChildCount()) - 1);
    // A new popup still goes last, giving a, b, block, c, so c is the only one above the block.
    auto* c = popups->GetPopup<TestPopup>(E_POPUP::Option);
    EXPECT_EQ(c->Owner().SiblingIndex(), block->SiblingIndex() + 1);

    // The block goes beneath b, not beneath the newest popup: a, block, b, c. The remembered
    // object is then cleared.
    popups->ChangeBlockBeforeSibling();
    EXPECT_EQ(block->SiblingIndex() + 1, b->Owner().SiblingIndex());
    EXPECT_LT(a->Owner().SiblingIndex(), block->SiblingIndex());
    EXPECT_EQ(popups->goLastObject.Get(), nullptr);

    // Without a remembered popup it goes back to where it was before it was raised.
    popups->ChanageBlockLastSibling(nullptr);
    // With null, the earlier index is what counts: a, block, b, c became a, b, c, block and now
    // returns to a, block, b, c.
    popups->ChangeBlockBeforeSibling();
    EXPECT_EQ(block->SiblingIndex() + 1, b->Owner().SiblingIndex());
}

// A lobby button on a canvas below the popups, covering the whole screen.
struct BlockFixture : PopupFixture {
    int lobbyClicks = 0;
    BlockFixture() {
        engine::SceneObject& lobby = scene.CreateRoot("UICanvas");
        lobby.AddComponent<engine::Canvas>().SetSortOrder(3);
        // Half of 720 by 1280, the middle of the screen.
        lobby.GetTransform().SetLocalPosition({360, 640, 0});
        lobby.GetTransform().SetSize({720, 1280});
        engine::SceneObject& button = lobby.CreateChild("LobbyButton");
        button.GetTransform().SetSize({720, 1280});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.AddListener([this] { ++lobbyClicks; });
    }
};

TEST_F(BlockFixture, TheBlockTakesTouchesBeneathTheTopPopup) {
    const Vec2 corner{40, 60};  // outside every dialog panel
    // Control press: with no popup open the block is hidden and the lobby button gets the touch.
    // The later counts are measured against this 1.
    Click(corner);
    EXPECT_EQ(lobbyClicks, 1);

    auto* common = popups->GetPopup<Popup_Common>(E_POPUP::Common);
    common->OpenPopup();
    common->PopupInit(Popup_Common::eCommonPopupType::YesNo, "T", "C");
    Click(corner);
    EXPECT_EQ(lobbyClicks, 1);

    // A message opened above the dialog: the block is raised between them and covers its buttons.
    int yesCount = 0;
    // Set up again, this time with a yes action that can be counted.
    common->PopupInit(Popup_Common::eCommonPopupType::YesNo, "T", "C", [&] { ++yesCount; });
    // Must come before the warning is requested, so that the warning lands above the raised block
    // and the dialog stays beneath it.
    popups->ChanageBlockLastSibling(nullptr);
    auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    warning->OpenPopup();
    warning->ShowMsg("wait", {}, 1.0f);
    Click(common->yes->Owner());
    EXPECT_EQ(yesCount, 0);
    EXPECT_TRUE(common->Owner().ActiveSelf());

    Step(120);  // the message ends and lowers the block again
    EXPECT_FALSE(warning->Owner().ActiveSelf());
    // With the block lowered, the same press now reaches the button. It runs the action and closes
    // the dialog, which empties the stack, so the lobby can be pressed again.
    Click(common->yes->Owner());
    EXPECT_EQ(yesCount, 1);
    EXPECT_FALSE(popups->IsPopupOpen());
    Click(corner);
    EXPECT_EQ(lobbyClicks, 2);
}

}  // namespace
}  // namespace popuptest
