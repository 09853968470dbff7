/*
 * Checks the three message popups through the popup controller: the question dialog with its
 * button sets, the timed warning and the quit question. Popups come from a cache, so many tests
 * open one twice and check that no text, handler or timer is left from the first use. Callbacks
 * write to a log, which shows which answer ran, how often and in what order. The other recurring
 * case is a callback that opens or refills a popup while the old one is still closing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "PopupFixture.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Application.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/Popup_Common.h"
#include "ui/Popup_Quit.h"
#include "ui/Popup_Warning.h"

namespace popuptest {
namespace {

using Type = Popup_Common::eCommonPopupType;

// An empty Ref counts as not shown, and so does a button whose parent is hidden.
bool Shown(const engine::Ref<engine::Button>& b) { return b && b->Owner().ActiveInHierarchy(); }

struct DialogFixture : PopupFixture {
    std::vector<std::string> log;

    Popup_Common& OpenCommon(Type type, std::string title, std::string contents) {
        auto* p = popups->GetPopup<Popup_Common>(E_POPUP::Common);
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a reference.
        EXPECT_NE(p, nullptr);
        p->OpenPopup();
        // Must follow OpenPopup, which clears the texts and shows the buttons again; in the other
        // order the filling would be lost.
        p->PopupInit(type, std::move(title), std::move(contents), [this] { log.push_back("yes"); },
                     [this] { log.push_back("close"); });
        return *p;
    }
};

struct TypeCase {
    Type type;
    bool yes, no, close;
};

// GoogleTest finds this overload by argument lookup and prints the type number instead of the raw
// bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << "type " << static_cast<int>(c.type); }

class CommonTypes : public DialogFixture, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(CommonTypes, KeepTheirButtons) {
    const TypeCase c = GetParam();
    Popup_Common& p = OpenCommon(c.type, "Title", "Contents");
    EXPECT_EQ(Shown(p.yes), c.yes);
    EXPECT_EQ(Shown(p.no), c.no);
    EXPECT_EQ(Shown(p.close), c.close);
    EXPECT_EQ(p.text_title->GetText(), "Title");
    EXPECT_EQ(p.text_contents->GetText(), "Contents");
}

INSTANTIATE_TEST_SUITE_P(All, CommonTypes,
                         ::testing::Values(TypeCase{Type::YesNoClose, true, true, true},
                                           TypeCase{Type::YesClose, true, false, true},
                                           TypeCase{Type::YesNo, true, true, false},
                                           TypeCase{Type::Yes, true, false, false},
                                           TypeCase{Type::Close, false, false, true}));

TEST_F(DialogFixture, EmptyTitleHidesTheTitleAndReopeningShowsEverythingAgain) {
    Popup_Common& p = OpenCommon(Type::Yes, "", "Only yes");
    EXPECT_FALSE(p.text_title->Owner().ActiveInHierarchy());
    EXPECT_FALSE(Shown(p.no));
    EXPECT_FALSE(Shown(p.close));
    p.ClosePopup(false, {}, false);

    auto* again = popups->GetPopup<Popup_Common>(E_POPUP::Common);
    ASSERT_EQ(again, &p);  // from the cache
    // Opened without PopupInit, to show the state that opening alone restores: empty texts and the
    // full set of buttons.
    again->OpenPopup();
    EXPECT_TRUE(p.text_title->Owner().ActiveInHierarchy());
    EXPECT_EQ(p.text_title->GetText(), "");
    EXPECT_EQ(p.text_contents->GetText(), "");
    EXPECT_TRUE(Shown(p.yes) && Shown(p.no) && Shown(p.close));
}

TEST_F(DialogFixture, PressingYesRunsTheYesCallbackAndCloses) {
    Popup_Common& p = OpenCommon(Type::YesNo, "Q", "Sure?");
    Click(p.yes->Owner());
    EXPECT_EQ(log, std::vector<std::string>{"yes"});
    EXPECT_FALSE(popups->IsPopupOpen());
    EXPECT_FALSE(p.Owner().ActiveSelf());
}

// The two buttons share the second callback of PopupInit, so a caller cannot tell from it which
// one was pressed.
TEST_F(DialogFixture, NoAndCloseRunTheCloseCallbackNotTheYesCallback) {
    Popup_Common& p = OpenCommon(Type::YesNo, "Q", "Sure?");
    Click(p.no->Owner());
    EXPECT_EQ(log, std::vector<std::string>{"close"});
    EXPECT_FALSE(popups->IsPopupOpen());

    Popup_Common& q = OpenCommon(Type::YesNoClose, "Q", "Sure?");
    Click(q.close->Owner());
    EXPECT_EQ(log, (std::vector<std::string>{"close", "close"}));
    EXPECT_FALSE(popups->IsPopupOpen());
}

TEST_F(DialogFixture, ReusedDialogBindsItsButtonsOnlyOnce) {
    Popup_Common& p = OpenCommon(Type::Yes, "", "one");
    Click(p.yes->Owner());
    Popup_Common& q = OpenCommon(Type::Yes, "", "two");
    ASSERT_EQ(&q, &p);
    Click(q.yes->Owner());
    // If the second opening had added its handlers to the first ones, the second click would log
    // twice and give three entries.
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "yes"}));
}

TEST_F(DialogFixture, ACallbackMayRefillTheDialogItRunsFrom) {
    Popup_Common& p = OpenCommon(Type::Yes, "", "first");
    // Replaces the callbacks from OpenCommon. The click that runs the outer one must not run the
    // inner one too, so the log stays empty.
    p.PopupInit(Type::Yes, "", "first", [&] { p.PopupInit(Type::Yes, "", "refilled", [&] { log.push_back("later"); }); });
    Click(p.yes->Owner());
    EXPECT_EQ(p.text_contents->GetText(), "refilled");
    EXPECT_TRUE(log.empty());
}

TEST_F(DialogFixture, AQuestionAskedFromAnAnswerStaysOpen) {
    auto* first = popups->GetPopup<Popup_Common>(E_POPUP::Common);
    first->OpenPopup();
    Popup_Common* second = nullptr;
    first->PopupInit(Type::Yes, "", "first", [&] {
        // The first dialog is still in use while its answer runs, so the controller has to hand
        // out another object; reusing the first would let its closing take the new question along.
        second = popups->GetPopup<Popup_Common>(E_POPUP::Common);
        second->OpenPopup();
        second->PopupInit(Type::Yes, "", "second");
    });
    Click(first->yes->Owner());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    ASSERT_EQ(popups->GetOpenPopupList().size(), 1u);
    EXPECT_EQ(popups->CurPopupOpen(), second);
    EXPECT_EQ(second->text_contents->GetText(), "second");
}

// Frames of 1/60 s until `done` holds, at most `limit`.
int FramesUntil(PopupFixture& f, const std::function<bool()>& done, int limit = 600) {
    int frames = 0;
    // The condition is tested before the first step, so the result is 0 if it already holds. A
    // result equal to limit can mean that it was not reached.
    while (!done() && frames < limit) {
        f.Step();
        ++frames;
    }
    return frames;
}

TEST_F(DialogFixture, WarningStandsFoldsAndCallsBackAfterAboutOneAndThreeQuarterSeconds) {
    auto* w = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    ASSERT_NE(w, nullptr);
    w->OpenPopup();
    bool called = false;
    bool closedBeforeCallback = false;
    w->ShowMsg("Not enough fuel", [&] {
        called = true;
        // Recorded inside the callback, since the order of closing and calling back cannot be seen
        // afterwards.
        closedBeforeCallback = !popups->IsPopupOpen();
    }, 1.0f);
    EXPECT_EQ(w->msg->GetText(), "Not enough fuel");
    engine::Transform& panel = w->_ts->GetTransform();

    Step(57);  // 0.95 s: still standing at full height
    EXPECT_FLOAT_EQ(panel.LocalScale().y, 1.0f);
    Step(12);  // 1.15 s: folding
    EXPECT_GT(panel.LocalScale().y, 0.0f);
    EXPECT_LT(panel.LocalScale().y, 1.0f);
    Step(12);  // 1.35 s: folded, waiting
    EXPECT_FLOAT_EQ(panel.LocalScale().y, 0.0f);
    EXPECT_FALSE(called);
    EXPECT_TRUE(w->Owner().ActiveSelf());

    const int more = FramesUntil(*this, [&] { return called; });
    // 57 + 12 + 12 = 81 frames have run so far. The bounds of 1.74 and 1.80 s admit a callback
    // from frame 105 to frame 108.
    const double seconds = (81 + more) / 60.0;
    EXPECT_GE(seconds, 1.74);
    EXPECT_LE(seconds, 1.80);
    EXPECT_TRUE(closedBeforeCallback);
    EXPECT_FALSE(w->IsPlaying());
}

TEST_F(DialogFixture, ASecondMessageEndsTheFirstAtOnceAndPlaysInFull) {
    auto* w = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    w->OpenPopup();
    w->ShowMsg("first", [&] { log.push_back("first"); }, 1.0f);
    Step(30);
    auto* same = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    // Unlike the question dialog, a warning that is still playing is handed out again, so the two
    // messages share one popup.
    ASSERT_EQ(same, w);
    same->OpenPopup();
    same->ShowMsg("second", [&] { log.push_back("second"); }, 1.0f);
    // The first callback has run before any further frame: a message that is replaced still
    // reports to its caller, and does so once.
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_EQ(w->msg->GetText(), "second");
    EXPECT_EQ(popups->GetOpenPopupList().size(), 1u);

    // The first message would have ended about 75 frames into this wait, so a timer carried over
    // from it would close the popup too early.
    Step(100);  // 1.67 s after the second message began
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    EXPECT_TRUE(w->Owner().ActiveSelf());
    const int more = FramesUntil(*this, [&] { return log.size() == 2; });
    // 100 + 8 = 108 frames, the same upper bound of 1.80 s as for a message that plays alone.
    EXPECT_LE(more, 8);
    EXPECT_EQ(log.back(), "second");
}

TEST_F(DialogFixture, BackKeyDoesNotCutAPlayingMessageShort) {
    auto* w = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    w->OpenPopup();
    bool called = false;
    w->ShowMsg("hold on", [&] { called = true; }, 1.0f);
    // The call a back key makes on the top popup; the warning ignores it while its message plays
    // and closes by itself later.
    popups->CurPopupOpen()->ClosePopup(true, {}, true);
    EXPECT_TRUE(w->Owner().ActiveSelf());
    FramesUntil(*this, [&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_FALSE(popups->IsPopupOpen());
}

TEST_F(DialogFixture, CallbackMayShowTheNextMessage) {
    auto* w = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
    w->OpenPopup();
    w->ShowMsg("one", [&] {
        log.push_back("one");
        // Runs after the first message has closed its popup, so the popup is opened again before
        // it is filled.
        auto* next = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
        next->OpenPopup();
        next->ShowMsg("two", [&] { log.push_back("two"); }, 1.0f);
    }, 1.0f);
    FramesUntil(*this, [&] { return log.size() == 2; });
    EXPECT_EQ(log, (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(popups->IsPopupOpen());
}

TEST_F(DialogFixture, ButtonLabelsAndTheQuitQuestionFollowTheLanguage) {
    // A table controller made by hand with just the two button labels, so the test needs no table
    // files.
    auto& tables = scene.CreateRoot("TableController").AddComponent<TableController>();
    tables.dataTable = std::make_unique<DataTable>();
    tables.dataTable->dic_Localize.Set("yes", LocalizeData{"yes", "Yes", "예"});
    tables.dataTable->dic_Localize.Set("no", LocalizeData{"no", "No", "아니오"});
    TableController::instance = &tables;
    eng.Settings().SetInt("Language", 1);

    Popup_Common& p = OpenCommon(Type::YesNo, "", "?");
    // The labels are read after a frame has run, which gives them time to take up the language.
    Step();
    auto label = [](const engine::Ref<engine::Button>& b) {
        return b->Owner().FindChild("Text")->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(label(p.yes), "예");
    EXPECT_EQ(label(p.no), "아니오");
    auto* q = dynamic_cast<Popup_Quit*>(popups->OpenQuitPopup());
    Step();
    EXPECT_EQ(label(q->no), "아니오");
    // The question is translated although the rows added above hold only yes and no.
    EXPECT_EQ(q->text_contents->GetText(), "게임을 종료하시겠습니까?");
    // Both popups are closed so that the next opening has to fill the texts again in the new
    // language.
    q->ClosePopup(false, {}, false);
    p.ClosePopup(false, {}, false);

    // Shown again after the language changed, the texts change with it.
    eng.Settings().SetInt("Language", 2);
    q = dynamic_cast<Popup_Quit*>(popups->OpenQuitPopup());
    Step();
    EXPECT_EQ(label(q->yes), "Yes");
    EXPECT_EQ(q->text_contents->GetText(), "Do you want to quit the game?");
    // The instance is static and would otherwise still point at this test's scene when the next
    // test runs.
    TableController::instance.Reset();
}

TEST_F(DialogFixture, QuitYesQuitsAndNoCloses) {
    auto* q = dynamic_cast<Popup_Quit*>(popups->OpenQuitPopup());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(popups->OpenQuitPopup(), q);  // asked again while open: the same question
    EXPECT_FALSE(q->text_contents->GetText().empty());
    Click(q->no->Owner());
    EXPECT_FALSE(popups->IsPopupOpen());
    EXPECT_FALSE(eng.App().QuitRequested());

    q = popups->GetPopup<Popup_Quit>(E_POPUP::Quit);
    q->OpenPopup();
    Click(q->yes->Owner());
    // Quitting is only requested here; the engine goes on living, so the flag can be read.
    EXPECT_TRUE(eng.App().QuitRequested());
}

}  // namespace
}  // namespace popuptest
