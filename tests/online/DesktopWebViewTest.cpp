#include <gtest/gtest.h>

#include "../shell/GameFixture.h"

#include <string>
#include <vector>

#include "app/QuillbayStandIn.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "online/DesktopWebView.h"

namespace {

struct DesktopWebViewTest : GameFixture {
    QuillbayStandIn platform;
    std::vector<std::string> loaded;
    std::vector<std::string> errors;
    DesktopWebView* view = nullptr;

    void SetUp() override {
        // A fatal failure here ends SetUp early, and GoogleTest then skips the test body, so no
        // test runs with view still null.
        ASSERT_TRUE(platform.Start());
        StartGame(3);
        app->RunHeadless(2);
        engine::SceneObject& host = app->Engine().Scenes().Active()->CreateRoot("WebPage");
        view = &host.AddComponent<DesktopWebView>();
        view->SetLoadedHandler([this](const std::string& url) { loaded.push_back(url); });
        // Address and message are joined in one string, so a test can check how it starts and
        // search it for a reason.
        view->SetErrorHandler([this](const std::string& url, const std::string& e) { errors.push_back(url + " " + e); });
    }
    void Load(const std::string& url) {
        loaded.clear();
        errors.clear();
        view->LoadURL(url);
        // Loading moves on while the game steps, so the wait has to run frames rather than block.
        RunUntil([this] { return !view->IsLoading(); }, 60);
    }
};

TEST_F(DesktopWebViewTest, FollowsTheRedirectReportsBothAddressesAndShowsThePage) {
    view->SetUserAgent("BrassholdTest/1");
    Load(platform.Url() + "/page/login_game/brasshold");
    // One load reports two addresses in order: the one asked for, then the one the redirect led
    // to.
    EXPECT_EQ(loaded, (std::vector<std::string>{platform.Url() + "/page/login_game/brasshold",
                                                platform.Url() + "/game/login_ok/" + platform.ConnectKey()}));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(platform.LastUserAgent(), "BrassholdTest/1");
    EXPECT_EQ(view->CurrentURL(), loaded.back());
    EXPECT_EQ(view->text_title->GetText(), "Quillbay login complete");
    EXPECT_EQ(view->text_body->GetText(), "Quillbay login complete\nYou are signed in. Return to the game.");
    EXPECT_EQ(view->text_address->GetText(), loaded.back());
    // The sign-in cookie is kept for the site until cleared.
    ASSERT_EQ(view->Cookies().size(), 1u);
    // The size check above makes begin() valid; its value is the set of cookies of that one site,
    // keyed by name.
    EXPECT_EQ(view->Cookies().begin()->second.at("qb_session"), platform.ConnectKey());
    view->ClearCookies();
    EXPECT_TRUE(view->Cookies().empty());
}

TEST_F(DesktopWebViewTest, AnErrorPageIsShownAndAnUnreachableOneReported) {
    Load(platform.Url() + "/page/login_game/another-game");
    // A page answered with an error status counts both ways: it is loaded and shown, and the
    // status is reported as an error too.
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(view->text_title->GetText(), "Unknown game");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("404"), std::string::npos);

    const std::string gone = platform.Url() + "/page/login_game/brasshold";
    platform.Stop();
    Load(gone);
    EXPECT_TRUE(loaded.empty()) << "nothing loaded";
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the requested address.
    EXPECT_EQ(errors[0].rfind(gone, 0), 0u);
    EXPECT_EQ(view->text_title->GetText(), "This page cannot be reached");

    Load("ftp://files.example/x");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a web address"), std::string::npos);
}

TEST_F(DesktopWebViewTest, TheMarginsPlaceThePageInsideTheScreen) {
    // The second margin is the top one. The expected size fits a canvas of 720 by 1280: 720 - 100
    // - 100 = 520 and 1280 - 220 - 100 = 960. The uneven top and bottom move the centre by (100 -
    // 220) / 2 = -60.
    view->SetMargins({100, 220, 100, 100});
    const engine::Transform& t = view->Owner().GetTransform();
    EXPECT_FLOAT_EQ(t.Size().x, 520.0f);
    EXPECT_FLOAT_EQ(t.Size().y, 960.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, -60.0f);  // 220 from the top, 100 from the bottom
}

}  // namespace
