// Paid purchases delivered again by the desktop store at a start, over the real embedded back-end
// and the store's own ledger file: granted once, whatever point the earlier run stopped at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../TempFolder.h"
#include "app/GameApp.h"
#include "core/UtilsLog.h"
#include "online/DesktopStore.h"
#include "online/LoginController.h"
#include "player/SaveData.h"

namespace fs = std::filesystem;

namespace {

class PurchaseDeliveryTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path dir = folder.Path();
    std::unique_ptr<GameApp> app;
    std::vector<std::string> log;

    void SetUp() override {
        CustomUtils::Utils::SetLogSink([this](bool, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        app.reset();
        CustomUtils::Utils::SetLogSink({});
    }

    void Start() {
        app.reset();
        app = std::make_unique<GameApp>(GameOptions{dir, BRASSHOLD_SOURCE_DIR "/assets", 7, true});
        app->Boot();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = 900) {
        for (int i = 0; i < limit && !done(); ++i) app->RunHeadless(1);
        return done();
    }
    bool SignedIn() const {
        return LoginController::instance && LoginController::instance->IsSignedIn() && SaveData::baseData;
    }

    fs::path Ledger() const { return dir / std::string(DesktopStore::kPendingFile); }
    // The store's ledger as a crash before its confirmation leaves it: the purchase still pending.
    void WritePending(const std::string& transactionId, const std::string& productId) const {
        nlohmann::json doc{{"next", 1},
                           {"purchases", {{{"transactionId", transactionId}, {"productId", productId}}}}};
        std::ofstream(Ledger()) << doc.dump();
    }
    std::size_t PendingCount() const {
        std::ifstream in(Ledger());
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
        return doc.is_object() && doc.contains("purchases") ? doc["purchases"].size() : 99;
    }
    bool Logged(std::string_view part) const {
        for (const std::string& line : log)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PurchaseDeliveryTest, APurchaseDeliveredAgainAfterItsGoodsWereSavedIsConfirmedNotGrantedTwice) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return SignedIn(); }));
    const int gemsBefore = SaveData::baseData->curGem;

    // Paid in an earlier run that stopped before the game heard of it: granted at this start.
    WritePending("desktop-0-00000000000000aa", "gem_1");
    Start();
    ASSERT_TRUE(RunUntil([&] { return SignedIn() && PendingCount() == 0; }));
    EXPECT_EQ(SaveData::baseData->curGem, gemsBefore + 1000);

    // The goods were saved but the store's confirmation was lost: delivered once more.
    WritePending("desktop-0-00000000000000aa", "gem_1");
    Start();
    ASSERT_TRUE(RunUntil([&] { return SignedIn() && PendingCount() == 0; }));
    app->RunHeadless(60);
    EXPECT_EQ(SaveData::baseData->curGem, gemsBefore + 1000);
    EXPECT_TRUE(Logged("was granted before"));

    // Another purchase of the same product is a purchase of its own.
    WritePending("desktop-1-00000000000000bb", "gem_1");
    Start();
    ASSERT_TRUE(RunUntil([&] { return SignedIn() && PendingCount() == 0; }));
    EXPECT_EQ(SaveData::baseData->curGem, gemsBefore + 2000);
}

}  // namespace
