/*
 * Tests the ranking calls of LocalBackend: pushing a score from a player's row, listing the best,
 * and reading one's own line. A single backend plays all the players in turn; each sign-up
 * switches it to the new account, and the calls that follow act for that player. A push needs the
 * inDate of a row inserted before it.
 */
#include <nlohmann/json.hpp>

#include "LocalBackendFixture.h"

namespace {

constexpr const char* kRanking = "4f1c2a3e-0000-4000-8000-00000000beef";

struct LocalBackendRankingTest : LocalBackendFixture {
    // Member order matters: the fixture's folder and dispatcher are built before Open uses them,
    // and the reference b needs backend to be set already.
    std::unique_ptr<LocalBackend> backend = Open();
    LocalBackend& b = *backend;

    // Signs a new player up and enters `score` the way the game does: delete, insert, push.
    std::string Player(const std::string& name, double score) {
        // From here on the backend is signed in as this player, so the delete, insert and push
        // below touch this player's rows.
        EXPECT_TRUE(SignUp(b, name).IsSuccess());
        Call([&](BackendCallback cb) { b.DeleteMyRows("bestscore", std::move(cb)); });
        BackendParam columns;
        columns.Add("extranickname", name + ";1000").Add("wavescore", score);
        std::string inDate = Insert(b, "bestscore", columns).GetInDate();
        BackendResult pushed = Push(inDate, columns);
        EXPECT_TRUE(pushed.IsSuccess()) << pushed.Message();
        return inDate;
    }
    BackendResult Push(const std::string& inDate, const BackendParam& columns, const std::string& column = "wavescore") {
        return Call([&](BackendCallback cb) {
            b.UpdateRankingScore(kRanking, "bestscore", inDate, column, columns, std::move(cb));
        });
    }
    BackendResult Mine() {
        return Call([&](BackendCallback cb) { b.GetMyRank(kRanking, std::move(cb)); });
    }
    BackendResult List(int limit = 100) {
        return Call([&](BackendCallback cb) { b.GetRankList(kRanking, limit, std::move(cb)); });
    }
};

TEST_F(LocalBackendRankingTest, TheListIsBestFirstWithSharedRanksForEqualScores) {
    Player("low", 300000000);
    Player("top", 1500023456);
    Player("tie-first", 900000000);
    Player("tie-second", 900000000);

    BackendResult list = List();
    ASSERT_TRUE(list.IsSuccess()) << list.Message();
    auto rows = list.Rows();
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> names;
    std::vector<double> ranks;
    for (const auto& row : rows) {
        names.push_back(row.Text("extranickname").value_or("?"));
        ranks.push_back(row.Number("rank").value_or(-1));
        EXPECT_TRUE(row.Text("gamerInDate").has_value());
        EXPECT_FALSE(row.Has("wavescore")) << "the score travels as \"score\"";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"top;1000", "tie-first;1000", "tie-second;1000", "low;1000"}));
    // Equal scores share a rank and the next one skips ahead: 1, 2, 2, 4. A rank is thus one more
    // than the number of better scores. Within the tie, the score entered first is listed first.
    EXPECT_EQ(ranks, (std::vector<double>{1, 2, 2, 4}));
    EXPECT_EQ(rows[0].Number("score"), 1500023456.0);
    // The limit cuts the list to the best two of the four.
    EXPECT_EQ(List(2).Rows().size(), 2u);
}

TEST_F(LocalBackendRankingTest, OwnLineCarriesRankAndGamerInDate) {
    Player("first", 800);
    BackendResult me = SignUp(b, "second");
    std::string gamer = me.GetInDate();
    // Signing up does not enter a player in the ranking; without a pushed score there is no own
    // line to return.
    EXPECT_EQ(Mine().StatusCode(), "404") << "no score yet";

    std::string inDate = Insert(b, "bestscore", BackendParam().Add("extranickname", "second;5")).GetInDate();
    // The row exists but holds just a nickname, and the push brings no columns either, so there is
    // no score to rank. The next push supplies wavescore, which is written to the row and ranked
    // in one call.
    EXPECT_EQ(Push(inDate, BackendParam()).StatusCode(), "400") << "the row has no score column yet";
    ASSERT_TRUE(Push(inDate, BackendParam().Add("wavescore", 500)).IsSuccess());

    BackendResult mine = Mine();
    ASSERT_TRUE(mine.IsSuccess()) << mine.Message();
    ASSERT_EQ(mine.Rows().size(), 1u);
    EXPECT_EQ(mine.Rows()[0].Text("gamerInDate"), gamer);
    EXPECT_EQ(mine.Rows()[0].Number("score"), 500.0);
    // 500 stands behind the other player's 800, which gives rank 2. The later push of 900 passes
    // it and gives rank 1, with the list still at two lines.
    EXPECT_EQ(mine.Rows()[0].Number("rank"), 2.0);
    EXPECT_EQ(Read(b, "bestscore").Rows()[0].Number("wavescore"), 500.0) << "the push wrote the row too";

    // A better result replaces the player's line instead of adding one.
    ASSERT_TRUE(Push(inDate, BackendParam().Add("wavescore", 900)).IsSuccess());
    EXPECT_EQ(Mine().Rows()[0].Number("rank"), 1.0);
    EXPECT_EQ(List().Rows().size(), 2u);
}

TEST_F(LocalBackendRankingTest, PushNeedsAnOwnRowAndAValidRankingId) {
    std::string inDate = Player("pusher", 10);
    // No row of this player has that inDate, so the push answers 404. The cases after it name an
    // existing row and fail with 400 because an argument does not fit.
    EXPECT_EQ(Push("2000-01-01T00:00:00.000Z", BackendParam()).StatusCode(), "404");
    EXPECT_EQ(Push(inDate, BackendParam(), "extranickname").StatusCode(), "400") << "not a number column";
    EXPECT_EQ(Call([&](BackendCallback cb) {
                  b.UpdateRankingScore("", "bestscore", inDate, "wavescore", BackendParam(), std::move(cb));
              }).StatusCode(),
              "400");
    // A ranking id that has had no scores pushed to it gives a list without rows.
    EXPECT_TRUE(Call([&](BackendCallback cb) { b.GetRankList("never-used", 10, std::move(cb)); }).Rows().empty());
}

}  // namespace
