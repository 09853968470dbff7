/*
 * Checks the operator's player edits from end to end: a game signs in and quits, admin commands
 * run on the fixture's data folder, and a second start shows what was stored. Apart from exit
 * codes and printed texts, the tests see an edit only through what the game reads back. The order
 * matters: the game is gone before a command runs, and must sign in again before the player's data
 * is checked.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../shell/GameFixture.h"
#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "online/LoginController.h"
#include "player/SaveData.h"

namespace {

// A player who has played once; the operator edits the stored records between two starts.
struct AdminPlayerEditTest : GameFixture {
    // out and err hold the texts of the latest Admin() call only, as each call replaces them.
    std::string id, out, err;

    void SetUp() override {
        StartAndSignIn();
        // The operator names the player by its nickname.
        id = SaveData::baseData->nickname;
        ASSERT_FALSE(id.empty());
        app.reset();  // the game quits before the operator steps in
    }
    void StartAndSignIn() {
        StartGame(9);
        ASSERT_TRUE(RunUntil([] { return LoginController::instance && LoginController::instance->IsSignedIn(); }, 1200));
    }
    // Runs the command inside the test process, with the data and assets folders put before the
    // given words, and returns its exit code.
    int Admin(std::vector<std::string> words) {
        std::vector<std::string> args{"admin", "--data-dir", dir.string(), "--assets", BRASSHOLD_SOURCE_DIR "/assets"};
        args.insert(args.end(), words.begin(), words.end());
        std::ostringstream o, e;
        const int code = RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), o, e);
        out = o.str();
        err = e.str();
        return code;
    }
};

TEST_F(AdminPlayerEditTest, GrantsReachTheRecordsTheNextStartReads) {
    // The figures count from a new player's 100000 gold, 500 gems and 30 fuel: 100000 + 2500, 500
    // - 20 and 30 + 3 are what the next start must read. "2:7" means seven pieces of tank 2.
    ASSERT_EQ(Admin({"player", "grant", id, "--gold", "2500", "--gems", "-20", "--fuel", "3", "--pieces", "2:7", "--tank", "9"}),
              0)
        << err;
    EXPECT_NE(out.find("gold 100000 -> 102500"), std::string::npos) << out;
    EXPECT_NE(out.find("tank 9 gained"), std::string::npos) << out;
    // A second command edits the records the first one left, so the checks below also show that
    // neither undoes the other.
    ASSERT_EQ(Admin({"player", "set", id, "--level", "4", "--exp", "10"}), 0) << err;
    StartAndSignIn();
    EXPECT_EQ(SaveData::baseData->curGold, 102500);
    EXPECT_EQ(SaveData::baseData->curGem, 480);
    EXPECT_EQ(SaveData::baseData->curFuel, 33);  // a grant may go past the recharge cap, as a purchase does
    EXPECT_EQ(SaveData::baseData->userLevel, 4);
    EXPECT_EQ(SaveData::baseData->userExp, 10);
    EXPECT_EQ(SaveData::invenData->GetInvenData(2)->remainPiece, 7);
    EXPECT_TRUE(SaveData::invenData->GetInvenData(9)->isGain);
}

TEST_F(AdminPlayerEditTest, RefusalsExitWithTwoAndWriteNothing) {
    // Two amounts sit just past the limit: -100001 gold and -501 gems each take one more than the
    // player owns.
    struct Case {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"player", "grant", "nobody", "--gold", "1"}, "no player"},
        {{"player", "grant", "@", "--gold", "12abc"}, "whole number"},
        {{"player", "grant", "@", "--gold", "-100001"}, "below zero"},
        {{"player", "grant", "@", "--gems", "-501"}, "below zero"},
        {{"player", "grant", "@", "--pieces", "2:0"}, "TANK:N"},
        {{"player", "grant", "@", "--pieces", "99:5"}, "not a tank"},
        {{"player", "grant", "@", "--tank", "-1"}, "not a tank"},
        {{"player", "grant", "@"}, "at least one"},
        {{"player", "grant", "@", "--level", "3"}, "player set"},
        {{"player", "set", "@", "--gold", "1", "--level", "2"}, "--level N and --exp N"},
        {{"player", "set", "@", "--level", "999"}, "not in the level table"},
        {{"player", "set", "@", "--level", "2", "--exp", "99999999"}, "must stay below"},
    };
    for (Case& c : cases) {
        // "@" stands for the player's nickname, which is known only at run time.
        for (std::string& w : c.words)
            if (w == "@") w = id;
        // One grant case has only three words, hence the length test before words[3].
        EXPECT_EQ(Admin(c.words), 2) << c.words[2] << " " << (c.words.size() > 3 ? c.words[3] : "");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    // The refusals all ran on the same records, so one look at the end shows that none of them
    // changed gold, gems or level.
    StartAndSignIn();
    EXPECT_EQ(SaveData::baseData->curGold, 100000);
    EXPECT_EQ(SaveData::baseData->curGem, 500);
    EXPECT_EQ(SaveData::baseData->userLevel, 1);
}

}  // namespace
