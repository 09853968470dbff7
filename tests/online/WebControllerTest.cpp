/*
 * Runs the web controller of a headless game against a local test server and checks what is sent
 * and what comes back. SetUp starts the server, then the game, and has the controller read the
 * server's address and secret; a test that changes a setting must call ReadSettings again. The end
 * of a login shows in loginEnded and its outcome in lastLogin, while plain posts and gets pass
 * their text to a callback. The bodies the server received and the captured log lines show how far
 * a request got.
 */
#include <gtest/gtest.h>

#include "../shell/GameFixture.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/QuillbayStandIn.h"
#include "app/WebServerStandIn.h"
#include "core/GameConfig.h"
#include "core/UtilsLog.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "online/WebController.h"

namespace {

// Begins with "test-secret", the piece that the login test looks for in the log.
constexpr const char* kWebSecret = "test-secret-0123456789-abcdefghijklmnop";

struct WebControllerTest : GameFixture {
    WebServerStandIn server{kWebSecret};
    std::vector<std::string> logLines;

    // The server must be up before its address is used, and the game must run before there is a
    // controller to read the settings. The log sink comes last, so logLines holds nothing from the
    // start-up.
    void SetUp() override {
        ASSERT_TRUE(server.Start());
        StartGame(4);
        app->RunHeadless(2);
        // The slash at the end is deliberate: RequestURL must join the route with a single one.
        // Another test leaves it out.
        GameConfig::Set("web_server_url", server.Url() + "/");
        GameConfig::Set("web_secret", kWebSecret);
        Web().ReadSettings();
        CustomUtils::Utils::SetLogSink([this](bool, std::string_view line) { logLines.emplace_back(line); });
    }
    // The sink captures this fixture and the configuration is global, so both must be put back
    // before the next test.
    void TearDown() override {
        CustomUtils::Utils::SetLogSink({});
        GameConfig::Reset();
    }
    WebController& Web() { return *WebController::instance; }
};

TEST_F(WebControllerTest, TheLoginPostsTheRequestAndReadsTheEncipheredAnswer) {
    EXPECT_EQ(Web().RequestURL("login"), server.Url() + "/login");
    Web().WebRequest_Login();
    // loginEnded is also set when a login fails, so it only ends the wait; lastLogin tells whether
    // there was an answer.
    ASSERT_TRUE(RunUntil([&] { return Web().loginEnded; }, 30));
    ASSERT_TRUE(Web().lastLogin);
    EXPECT_EQ(Web().lastLogin->result, static_cast<int>(E_WebRequestResult::WRR_SUCCESS));
    EXPECT_EQ(Web().lastLogin->user_key, "test");
    EXPECT_EQ(Web().lastLogin->msg, "welcome");

    const auto bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].first, "login");
    const engine::DeviceInfo& device = app->Engine().App().Device();
    // An ordered object keeps the members as listed. The plain json type sorts its keys, and the
    // text comparison below would then fail.
    nlohmann::ordered_json expected = {{"user_key", "test"},
                                       {"language", device.systemLanguage},
                                       {"fcm_key", ""},
                                       {"android_keys", device.deviceUniqueIdentifier},
                                       {"device_serial", device.deviceModel},
                                       {"package_version", 1}};
    EXPECT_EQ(bodies[0].second, expected.dump()) << "members in their order, the body not enciphered";
    for (const std::string& line : logLines) EXPECT_EQ(line.find("test-secret"), std::string::npos) << line;
}

TEST_F(WebControllerTest, AnAnswerThatDoesNotDecipherEndsTheLoginWithoutAResult) {
    WebServerStandIn other("a secret the game does not share");
    ASSERT_TRUE(other.Start());
    GameConfig::Set("web_server_url", other.Url());
    Web().ReadSettings();
    Web().WebRequest_Login();
    ASSERT_TRUE(RunUntil([&] { return Web().loginEnded; }, 30));
    EXPECT_FALSE(Web().lastLogin);
    // The request did arrive, so the missing result is down to the answer and not to the
    // connection.
    EXPECT_EQ(other.Bodies().size(), 1u);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("could not be decoded"), std::string::npos);
}

TEST_F(WebControllerTest, WithoutASecretNothingIsSent) {
    GameConfig::Set("web_secret", "");
    Web().ReadSettings();
    Web().WebRequest_Login();
    // Gives a request time to reach the server, so that the empty body list means something.
    app->RunHeadless(5);
    // The login still counts as ended, so code waiting for loginEnded is not left hanging.
    EXPECT_TRUE(Web().loginEnded);
    EXPECT_FALSE(Web().lastLogin);
    EXPECT_TRUE(server.Bodies().empty());
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("no cipher secret"), std::string::npos);
}

TEST_F(WebControllerTest, PostsAndGetsHandTheAnswerOnOnlyWhenItCame) {
    std::vector<std::string> answers;
    auto keep = [&](const std::string& text) { answers.push_back(text); };
    // An empty body goes as ".".
    Web().StartRoutine(Web().WebRequestData(Web().RequestURL("ping"), "", keep));
    // Steps the first request through before the second starts, which fixes the order of the
    // bodies checked below.
    app->RunHeadless(5);
    Web().StartRoutine(Web().WebRequestData(Web().RequestURL("ping"), "{\"a\":1}", keep));
    app->RunHeadless(5);
    const auto bodies = server.Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].second, ".");
    EXPECT_EQ(bodies[1].second, "{\"a\":1}");
    EXPECT_EQ(answers, (std::vector<std::string>{"ok", "ok"}));

    // An error status and an unreachable server call nothing.
    Web().StartRoutine(Web().WebRequestData(server.Url() + "/No-Such-Route", "x", keep));
    app->RunHeadless(5);
    QuillbayStandIn platform;
    ASSERT_TRUE(platform.Start());
    Web().StartRoutine(Web().GetVersionRequest(platform.Url() + "/stand-in/reports", keep));
    app->RunHeadless(5);
    // The address is taken while the server still runs; once it has stopped, the same address has
    // nobody listening.
    const std::string gone = platform.Url() + "/stand-in/reports";
    platform.Stop();
    Web().StartRoutine(Web().GetVersionRequest(gone, keep));
    app->RunHeadless(5);
    // Two pings and one successful get make three; the unknown route and the stopped server added
    // nothing.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], R"({"count":0,"reports":[]})");
}

}  // namespace
