/*
 * Signs in over the real embedded back-end with operator notices stored beforehand, and checks
 * which dialog appears and what its buttons do. A test writes notices into the data folder, boots
 * the game with a chosen app version and language, and presses buttons through the pointer input.
 * The order matters: the folder is set first, then the notices are written, then the game boots
 * and reads them. Results are read from the login controller, the open dialog and the
 * application's quit and opened-page state.
 */
#include <gtest/gtest.h>

#include "../shell/GameFixture.h"

#include <sstream>
#include <string>
#include <vector>

#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "core/GameConfig.h"
#include "data/E_LocalizeKey.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "online/LoginController.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Utils.h"

namespace {

// Boot puts this address in the configuration, and the update test expects the same one to be
// opened.
constexpr const char* kStore = "https://store.example/brasshold";

// The sign-in over the real embedded back-end, with the operators' notices written first.
struct NoticeSignInTest : GameFixture {
    // Boot changes the shared configuration, so it is put back to keep the store page out of later
    // tests.
    void TearDown() override { GameConfig::Reset(); }

    // Written as `notice add` writes it, so a malformed content reaches the game as from another tool.
    void Notice(const std::string& title, const std::string& content) {
        std::ostringstream out, err;
        const std::vector<std::string> args{"admin", "--data-dir", dir.string(), "notice", "add",
                                            "--title", title, "--content", content};
        ASSERT_EQ(RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), out, err), 0) << err.str();
    }
    // Boots with that app version (and Korean when asked) and steps until sign-in ends or a dialog shows.
    void Boot(const std::string& version, bool korean = false) {
        StartGame(5, [&](GameApp& game) {
            // Set while the game is being started, because sign-in compares this version with the
            // stored flag.
            game.Engine().App().SetAppVersion(version);
            if (korean) game.Engine().Settings().SetInt("Language", 1);
            GameConfig::Set("store_page_android", kStore);
        });
        // The outcome is not asserted, since some cases are meant to stop before sign-in; those
        // use up the whole limit. The extra frames after it give a dialog time to open.
        RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }, 600);
        app->RunHeadless(30);
    }
    LoginController& Login() { return *LoginController::instance; }
    // Null when there is no controller yet, when no popup is open, or when the popup is of another
    // type.
    Popup_Common* Dialog() {
        return PopupController::instance ? dynamic_cast<Popup_Common*>(PopupController::instance->CurPopupOpen())
                                         : nullptr;
    }
    void Press(engine::Button& button) {
        // Aims at the middle of the button as laid out on the canvas. The frame between press and
        // release lets the interface see them as two events at the same point.
        const engine::Vec2 p = engine::UiTree::CanvasRect(button.Owner()).Center();
        app->Engine().Pointer().Press(p);
        app->RunHeadless(1);
        app->Engine().Pointer().Release(p);
        app->RunHeadless(5);
    }
    bool QuitAsked() { return app->Engine().App().QuitRequested(); }
};

TEST_F(NoticeSignInTest, AVersionFlagAboveTheAppsStopsSignInAtTheUpdateQuestion) {
    struct Case {
        const char* app;
        const char* flag;
        bool stops;
    } cases[] = {
        {"1.03", "1.05", true},
        {"1.03", "1.03", false},
        {"1.03", "1.030", false},
        {"1.1", "1.05", false},
        {"0.1.0", "0.2", true},
        {"1.03", "1.0x", false},  // malformed: no check at all
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.app) + " against " + c.flag);
        // Each case gets a folder of its own, so no notice or player data of the case before is
        // read.
        dir = folder.Path() / std::to_string(n++);
        Notice("AOS_VERSION", c.flag);
        Boot(c.app);
        EXPECT_EQ(Login().IsSignedIn(), !c.stops);
        EXPECT_EQ(Login().bStopAtUpdate, c.stops);
        if (c.stops) {
            ASSERT_NE(Dialog(), nullptr);
            EXPECT_EQ(Dialog()->text_title->GetText(), CustomUtils::Utils::GetLocalizeValue(E_LocalizeKey::Update_title));
            // The decline button has to be visible, since the update is a question with two
            // answers.
            EXPECT_TRUE(Dialog()->no->Owner().ActiveInHierarchy());
        } else {
            EXPECT_EQ(Dialog(), nullptr);
        }
        app.reset();
    }
}

TEST_F(NoticeSignInTest, UpdateConfirmOpensTheStorePageAndDeclineQuitsWithoutSaving) {
    Notice("AOS_VERSION", "1.05");
    Boot("1.03");
    ASSERT_NE(Dialog(), nullptr);
    Press(*Dialog()->yes);
    EXPECT_EQ(app->Engine().App().LastOpenedURL(), kStore);
    // Opening the store page is not a quit, but the player is still not let in.
    EXPECT_FALSE(QuitAsked());
    EXPECT_FALSE(Login().IsSignedIn());

    // The notice is still stored, so a second boot on the same folder asks the same question, this
    // time to be declined.
    Boot("1.03");
    ASSERT_NE(Dialog(), nullptr);
    Press(*Dialog()->no);
    EXPECT_TRUE(QuitAsked());
    EXPECT_TRUE(Login().bDontSaveData);
    // The new app has opened no page, so declining does not lead to the store.
    EXPECT_EQ(app->Engine().App().LastOpenedURL(), "");
}

TEST_F(NoticeSignInTest, LoginNoticeShowsTheLanguagesMessageAndABlockingOneQuitsOnConfirm) {
    // The first word of the flag decides whether confirming quits; the language picks which of the
    // two messages is shown.
    struct Case {
        const char* flag;
        bool korean;
        const char* message;
        bool quits;
    } cases[] = {
        {"false;k_점검:e_Maintenance", false, "Maintenance", false},
        {"false;k_점검:e_Maintenance", true, "점검", false},
        {"true;k_점검:e_Maintenance", false, "Maintenance", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag + std::string(c.korean ? " in Korean" : ""));
        dir = folder.Path() / std::to_string(n++);
        Notice("LOGIN_NOTICE", c.flag);
        Boot(BRASSHOLD_VERSION, c.korean);
        // The notice does not hold the sign-in back.
        EXPECT_TRUE(Login().IsSignedIn());
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(Dialog()->text_contents->GetText(), c.message);
        EXPECT_EQ(Dialog()->text_title->GetText(), CustomUtils::Utils::GetLocalizeValue(E_LocalizeKey::notice));
        Press(*Dialog()->yes);
        EXPECT_EQ(QuitAsked(), c.quits);
        // Quitting and not saving go together: a blocking notice sets both on confirm, a plain one
        // neither.
        EXPECT_EQ(Login().bDontSaveData, c.quits);
        EXPECT_EQ(Dialog(), nullptr);
        app.reset();
    }
}

TEST_F(NoticeSignInTest, MalformedFlagsNeitherCrashNorStopAndReadAsAbsent) {
    // Each value would have a visible effect if it were half read: this one would quit the game on
    // confirm, and the version below would demand an update. Signing in with no dialog shows that
    // both were ignored.
    Notice("LOGIN_NOTICE", "true;k_점검");
    Notice("AOS_VERSION", "99;");
    Notice("EVENT_MAP_DURATION", "3-1-0/3-15");
    Boot("1.03");
    EXPECT_TRUE(Login().IsSignedIn());
    EXPECT_EQ(Dialog(), nullptr);
    // One flag is malformed and the next was never written; the game cannot tell them apart
    // through this call.
    EXPECT_EQ(LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG::EVENT_MAP_DURATION), "null");
    EXPECT_EQ(LoginController::GetNoticeFlagValue(ConstValue::NOTICE_FLAG::SHOP_EVENT_PIECE), "null");
    EXPECT_EQ(LoginController::dic_noticeFlag.at("EVENT_MAP_DURATION"), "3-1-0/3-15") << "kept as sent, read as absent";
}

}  // namespace
