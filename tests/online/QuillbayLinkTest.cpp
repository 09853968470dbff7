#include <gtest/gtest.h>

#include "../lobby/LobbyFixture.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/QuillbayStandIn.h"
#include "backend/BackendService.h"
#include "core/GameConfig.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Input.h"
#include "online/Popup_Notice.h"
#include "online/QuillbayAddress.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/UtilsProgress.h"

namespace {

namespace Utils = CustomUtils::Utils;
using Reports = std::vector<std::pair<std::string, int>>;

struct QuillbayLinkTest : lobbytest::LobbyFixture {
    QuillbayStandIn platform;
    // Initialised from platform, so it has to stay declared after it: members are built in the
    // order of their declaration.
    std::string key = platform.ConnectKey();

    // Leaves the boot to the tests, because some of them set the account or the faults first. The
    // platform must be started before its address is written, and the address must be written
    // before the boot.
    void SetUp() override {
        ASSERT_TRUE(platform.Start());
        // The profile's configuration points the game at the stand-in, as a player's would.
        std::filesystem::create_directories(dir);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a test boots the game.
        std::ofstream(dir / GameConfig::FileName()) << nlohmann::json{{"quillbay_host", platform.Url()}}.dump();
    }
    LoginController& Login() { return *LoginController::instance; }
    Popup_Notice* Notice() {
        // Searches by type through the open popups, since another popup may be open as well; gives
        // null once the page has closed.
        for (auto& p : PopupController::instance->GetOpenPopupList())
            if (auto* notice = dynamic_cast<Popup_Notice*>(p.Get())) return notice;
        return nullptr;
    }
    // The row is read without a check, so the chapter has to be one of the world map table.
    int EndOf(int chapter) { return TableController::instance->dataTable->dic_WorldMapData.Find(chapter)->endmap; }
    // Reads 0 when the setting was never written; the tests expect 1 after the cleared chapters
    // were reported.
    int ReportsSent() {
        return PlayerPrefsData::GetIntData(std::string(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO), 0);
    }
    // Stores a cleared chapter on the server, as a won battle does.
    void StoreCleared(int chapter) {
        // The best score goes in as a routine, which needs frames to finish; the end map of the
        // chapter as the wave is what makes it count as cleared.
        Login().StartRoutine(Login().ReqUpdateChapterBestScore(chapter, EndOf(chapter), 100));
        app->RunHeadless(20);
    }
    std::vector<BackendRow> Rows(const std::string& table) {
        std::vector<BackendRow> rows;
        bool done = false;
        // The callback fills the locals above, so the frames that bring the answer have to run
        // before the rows are returned.
        app->Backend().GetMyRows(table, 10, [&](const BackendResult& r) {
            rows = r.Rows();
            done = true;
        });
        RunUntil([&] { return done; }, 20);
        return rows;
    }
    // Through the options, as a player links an account; ends when the page has closed.
    Popup_Notice* LinkThroughOptions() {
        // Needs the lobby and a game that is not linked, since the connect button is expected to
        // be on show. The returned popup is already closed, yet the first test still reads the key
        // and address it kept.
        Tap("button_setting");
        EXPECT_TRUE(Shown("goConnectOn"));
        Tap("button_connect", 1);
        Popup_Notice* notice = Notice();
        EXPECT_NE(notice, nullptr);
        if (notice) {
            EXPECT_EQ(notice->_urlStr, platform.Url() + "/page/login_game/brasshold");
            EXPECT_NE(notice->WebView(), nullptr);
        }
        EXPECT_TRUE(RunUntil([&] { return !IsOpen(E_POPUP::Notice); }, 300));
        return notice;
    }
};

TEST_F(QuillbayLinkTest, TheLinkPageStoresTheAccountReportsClearedChaptersOnceAndCloses) {
    Boot(true);
    EnterLobby();
    StoreCleared(0);
    StoreCleared(1);
    Popup_Notice* notice = LinkThroughOptions();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(platform.LastUserAgent(), Popup_Notice::kUserAgent);
    // The key comes from the login-ok address; the account data from the address made from it.
    EXPECT_EQ(notice->quillbayConnectKey, key);
    EXPECT_EQ(notice->userinfo, platform.Url() + "/game/info/" + key);
    EXPECT_EQ(platform.InfoRequests(), 1);
    ASSERT_TRUE(SaveData::quillbayInfo);
    EXPECT_EQ(SaveData::quillbayInfo->user_nick, "Reader");
    EXPECT_EQ(SaveData::quillbayInfo->user_no, "1001");
    EXPECT_EQ(SaveData::quillbayInfo->user_connectkey, key);
    auto rows = Rows("quillbayInfo");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text("data").value_or(""), "Reader,reader01,gold,1001," + key);
    // Chapters count from zero in the game and from one on the platform, so the stored chapters 0
    // and 1 arrive as 1 and 2.
    EXPECT_EQ(platform.Reports(), (Reports{{key, 1}, {key, 2}}));
    EXPECT_EQ(ReportsSent(), 1);
    // The page is gone with its web view; the options show the link.
    EXPECT_EQ(notice->WebView(), nullptr);
    EXPECT_FALSE(Find("Popup_Notice/WebView"));
    EXPECT_TRUE(Shown("goConnectOff"));
    EXPECT_FALSE(Shown("goConnectOn"));
}

TEST_F(QuillbayLinkTest, AStoredLinkIsRestoredAtSignInAndOwedReportsAreSentThere) {
    Boot(true);
    EnterLobby();
    LinkThroughOptions();
    ASSERT_TRUE(SaveData::quillbayInfo);
    EXPECT_TRUE(platform.Reports().empty()) << "nothing was cleared yet";
    StoreCleared(2);
    // Marks the reports as not sent, so the chapter stored just above is still owed at the next
    // sign-in.
    app->Engine().Settings().SetInt(PlayerPrefsCustomKey::SEND_CHAPTERCLEARINFO, 0);

    Boot(true);
    ASSERT_TRUE(SaveData::quillbayInfo);
    EXPECT_EQ(SaveData::quillbayInfo->user_id, "reader01");
    EXPECT_EQ(SaveData::quillbayInfo->user_badge, "gold");
    EXPECT_EQ(SaveData::quillbayInfo->user_connectkey, key);
    EXPECT_EQ(platform.Reports(), (Reports{{key, 3}})) << "reported during the sign-in";
    EXPECT_EQ(ReportsSent(), 1);

    Boot(true);
    EXPECT_TRUE(SaveData::quillbayInfo);
    EXPECT_EQ(platform.ReportCount(), 1) << "once reported, a sign-in sends nothing more";
}

TEST_F(QuillbayLinkTest, AChapterClearedWhileLinkedIsReportedAndOnlyThen) {
    Boot(true);
    EnterLobby();
    // Takes the path of a finished battle, which reports the chapter itself when the game is
    // linked, where StoreCleared leaves only a stored score behind.
    auto clear = [&](int chapter) {
        Login().StartRoutine(Utils::SetChapterLastWave(chapter, EndOf(chapter), 900, true));
        app->RunHeadless(20);
    };
    clear(0);
    EXPECT_TRUE(platform.Reports().empty()) << "not linked";
    LinkThroughOptions();
    // Chapter 0 was held back while there was no link and is sent by the linking itself, as number
    // 1.
    EXPECT_EQ(platform.Reports(), (Reports{{key, 1}})) << "the chapter cleared before the link";
    clear(3);
    EXPECT_EQ(platform.Reports(), (Reports{{key, 1}, {key, 4}}));
    clear(3);
    EXPECT_EQ(platform.ReportCount(), 2) << "a chapter already cleared is not reported again";
    EXPECT_TRUE(Utils::GetChapterCleared(3));
}

TEST_F(QuillbayLinkTest, AnAccountValueWithACommaIsRefusedAndTheGameStaysUnlinked) {
    for (const QuillbayStandIn::Account& account :
         {QuillbayStandIn::Account{"Read,er", "reader01", "gold", "1001"},
          QuillbayStandIn::Account{"Reader", "reader01", "gold,silver", "1001"}}) {
        // The row holds five values split by commas. "Read,er" would make six of them and move the
        // later ones by a place, so the key would be read from the wrong position.
        platform.SetAccount(account);
        Boot(true);
        EnterLobby();
        StoreCleared(0);
        LinkThroughOptions();
        EXPECT_FALSE(SaveData::quillbayInfo) << account.user_nick;
        EXPECT_TRUE(Rows("quillbayInfo").empty()) << "a text that would read back as other values is not kept";
        EXPECT_TRUE(platform.Reports().empty());
        EXPECT_EQ(ReportsSent(), 0);
        EXPECT_TRUE(Shown("goConnectOn"));
    }
}

TEST_F(QuillbayLinkTest, AFailedWriteOfTheLinkShowsTheErrorKeepsPlayingAndClosesThePage) {
    // The fault list has to exist before the boot, while its rule is added only after the sign-in,
    // so that the write of the link is what meets the error 500.
    faults = std::make_shared<BackendFaults>();
    Boot(true);
    EnterLobby();
    StoreCleared(0);
    std::string error;
    faults->Add(*BackendFaults::Parse("update:quillbayInfo:500:1", error));
    LinkThroughOptions();
    EXPECT_FALSE(SaveData::quillbayInfo);
    EXPECT_TRUE(Rows("quillbayInfo").empty());
    EXPECT_TRUE(platform.Reports().empty());
    EXPECT_EQ(ReportsSent(), 0);
    EXPECT_TRUE(IsOpen(E_POPUP::Common)) << "the error is shown";
    EXPECT_NE(Login().LastFailure().find("500"), std::string::npos);
    EXPECT_FALSE(Login().bDontSaveData) << "the game goes on";
}

TEST_F(QuillbayLinkTest, APageThatDoesNotLinkStaysUntilThePlayerLeavesIt) {
    Boot(true);
    EnterLobby();
    // A platform that knows no game of this code says so and sends the page nowhere.
    QuillbayStandIn other("another-game");
    ASSERT_TRUE(other.Start());
    // Replaces the address from the profile's file while the game runs; it has to happen before
    // the page is opened.
    GameConfig::Set("quillbay_host", other.Url());
    Tap("button_setting");
    // LinkThroughOptions is of no use here, because it expects the page to close by itself.
    Tap("button_connect", 10);
    ASSERT_TRUE(IsOpen(E_POPUP::Notice));
    EXPECT_EQ(TextOf("Popup_Notice/WebView/text_title"), "Unknown game");
    EXPECT_EQ(other.InfoRequests(), 0) << "only the login-ok address is asked for an account";
    // Escape takes away the top popup only, so the options beneath it stay open.
    app->Engine().Keys().PressKey(engine::KeyCode::Escape);
    app->RunHeadless(3);
    EXPECT_FALSE(IsOpen(E_POPUP::Notice));
    EXPECT_FALSE(Find("Popup_Notice/WebView"));
    EXPECT_TRUE(IsOpen(E_POPUP::Option));
    EXPECT_TRUE(Shown("goConnectOn"));
    EXPECT_FALSE(SaveData::quillbayInfo);
}

TEST_F(QuillbayLinkTest, ADamagedStoredLinkLeavesTheGameUnlinked) {
    Boot(true);
    BackendParam pa;
    pa.Add("data", "Reader,reader01,gold,1001");  // four values
    bool done = false;
    app->Backend().Insert("quillbayInfo", pa, [&](const BackendResult&) { done = true; });
    RunUntil([&] { return done; }, 20);
    // Makes sure the damaged row is really stored; without it the game would be unlinked for lack
    // of a row and the test would prove nothing.
    ASSERT_FALSE(Rows("quillbayInfo").empty());
    Boot(true);
    EXPECT_FALSE(SaveData::quillbayInfo);
    EXPECT_TRUE(Login().IsSignedIn());
}

TEST(QuillbayAddressTest, OnlyALoginOkAddressOnThePlatformsHostGivesAConnectKey) {
    // The host ends in a slash on purpose: the addresses below must come out with a single slash
    // after the host.
    GameConfig::Set("quillbay_host", "https://quillbay.example/");
    EXPECT_EQ(QuillbayAddress::GameLogin(), "https://quillbay.example/page/login_game/brasshold");
    EXPECT_EQ(QuillbayAddress::ClearReport("k1", 3), "https://quillbay.example/game/emoticon_pack/k1/3");
    // A key may hold letters, digits and the marks - _ . ~ and ends at a query or fragment, so
    // "k1?from=login#done" gives "k1". A further path part, a comma or a percent escape refuses
    // the whole address, and so does another scheme or a host that merely begins like the
    // platform's.
    const struct {
        const char* url;
        const char* key;  // empty: none
    } cases[] = {
        {"https://quillbay.example/game/login_ok/k-1_a.b~", "k-1_a.b~"},
        {"https://quillbay.example/game/login_ok/k1?from=login#done", "k1"},
        {"https://quillbay.example/game/login_ok/", ""},
        {"https://quillbay.example/game/login_ok/k1/../../x", ""},
        {"https://quillbay.example/game/login_ok/k,1", ""},
        {"https://quillbay.example/game/login_ok/k%2F1", ""},
        {"https://quillbay.example/page/login_game/brasshold", ""},
        {"https://quillbay.example.evil/game/login_ok/k1", ""},
        {"https://evil.example/game/login_ok/k1", ""},
        {"http://quillbay.example/game/login_ok/k1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuillbayAddress::ConnectKeyOf(c.url).value_or(""), c.key) << c.url;
    // The configuration is shared by the whole process, so the host set here would otherwise stay
    // for the tests that follow.
    GameConfig::Reset();
}

}  // namespace
