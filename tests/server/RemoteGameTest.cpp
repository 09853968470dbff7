// The whole game headless with its records on a brasshold-server over loopback: the records reach
// the server, and when the server goes away a save fails through the game's error path while the
// records the game holds stay as they were.
#include <gtest/gtest.h>

#include "BackendTestbed.h"
#include "app/GameApp.h"
#include "engine/ui/Text.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"

namespace {

struct RemoteGameTest : ::testing::Test {
    // Declared before app, since SetUp hands its URL to the game and the server must outlive the
    // game's client; TearDown drops the game first.
    BackendTestbed bed{BackendKind::ServerSqlite};
    TempFolder profile;
    std::unique_ptr<GameApp> app;

    void SetUp() override {
        GameOptions options{profile.Path(), BRASSHOLD_SOURCE_DIR "/assets", 5, true};
        options.serverUrl = bed.Url();
        app = std::make_unique<GameApp>(options);
        app->Boot();
        // Signing in takes a number of frames because the server answers asynchronously. The loop
        // stops at the first signed-in frame and gives up after 600.
        for (int i = 0; i < 600 && !(LoginController::instance && LoginController::instance->IsSignedIn()); ++i)
            app->RunHeadless(1);
        ASSERT_TRUE(LoginController::instance && LoginController::instance->IsSignedIn());
    }
    void TearDown() override { app.reset(); }

    void Save() {
        // Starting the routine does not finish the save; the 60 frames let it send its requests
        // and take in the answers or the failure.
        LoginController::instance->StartRoutine(SaveData::Save_AllData());
        app->RunHeadless(60);
    }
    // Reads the server's storage directly, past the game's client, so it shows what really
    // arrived. Unless exactly one player exists the result is empty, which the caller's assertion
    // catches.
    std::vector<BackendAdmin::Row> ServerRows(const std::string& table) {
        auto players = bed.Server()->Storage().Players();
        return players.size() == 1 ? bed.Server()->Storage().Rows(players[0].inDate, table)
                                   : std::vector<BackendAdmin::Row>{};
    }
};

TEST_F(RemoteGameTest, SavesReachTheServerAndAServerThatIsGoneShowsTheErrorAndKeepsTheRecords) {
    ASSERT_TRUE(SaveData::baseData->SetGold(-1234));
    // SetGold takes a change, not a total: after SetGold(-66) below, the expected value is gold -
    // 66.
    const std::int64_t gold = SaveData::baseData->curGold;
    Save();
    EXPECT_FALSE(SaveData::baseData->bBasedataChanged);
    auto rows = ServerRows("basedata");
    ASSERT_FALSE(rows.empty());
    EXPECT_NE(rows[0].columns.find(std::to_string(gold)), std::string::npos) << rows[0].columns;

    // From here a save can get no answer from the server. The changed flag must therefore stay
    // set, and the failure appears as a 503 in the popup.
    bed.StopServer();
    ASSERT_TRUE(SaveData::baseData->SetGold(-66));
    Save();
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged) << "the record is still to be saved";
    EXPECT_EQ(SaveData::baseData->curGold, gold - 66) << "the held record is kept";
    auto* dialog = dynamic_cast<Popup_Common*>(PopupController::instance->CurPopupOpen());
    ASSERT_NE(dialog, nullptr) << "the error dialog is shown";
    EXPECT_NE(dialog->text_contents->GetText().find("503"), std::string::npos) << dialog->text_contents->GetText();
}

}  // namespace
