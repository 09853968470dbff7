// The same behaviour of the back-end service on every implementation the game can use: the embedded
// service, the server on SQLite, and the server on PostgreSQL.
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "BackendTestbed.h"
#include "backend/BackendAnswers.h"

namespace {

// The base of the parameterised tests. GoogleTest builds a new fixture for every test and
// parameter, so each run starts with its own testbed and no accounts or rows from another test.
struct BackendBehaviourTest : ::testing::TestWithParam<BackendKind> {
    BackendTestbed bed{GetParam()};

    // Returns a marker text for a missing row or column, so a failed comparison prints what was
    // missing instead of reading past the end of the rows.
    static std::string TextOf(const BackendResult& r, const std::string& column, std::size_t row = 0) {
        if (row >= r.Rows().size()) return "<no row>";
        return r.Rows()[row].Text(column).value_or("<no text>");
    }
};

TEST_P(BackendBehaviourTest, AccountsSignUpLogInAndRefuseWhatTheyShould) {
    auto c = bed.NewClient();
    BackendResult up = bed.SignUp(*c, "alice");
    ASSERT_TRUE(up.IsSuccess()) << up.Message();
    EXPECT_FALSE(up.Body().value("accessToken", "").empty());
    EXPECT_EQ(up.Body().value("gamerInDate", ""), up.GetInDate());

    // The calls are stored and run one by one in the loop below, so their order counts: alice
    // already exists when the first case runs. A wrong password and an unknown name get the same
    // 401. The login at the end shows that the refused second sign-up did not replace her
    // password.
    struct Case {
        std::function<BackendResult()> call;
        std::string status;
    } cases[] = {
        {[&] { return bed.SignUp(*c, "alice", "other-pw"); }, "409"},
        {[&] { return bed.Login(*c, "alice", "wrong-pw"); }, "401"},
        {[&] { return bed.Login(*c, "nobody-here"); }, "401"},
        {[&] { return bed.SignUp(*c, "", "pw"); }, "400"},
        {[&] { return bed.SignUp(*c, "bob", ""); }, "400"},
        {[&] { return bed.Login(*c, "alice"); }, "200"},
    };
    for (const auto& k : cases) {
        BackendResult r = k.call();
        EXPECT_EQ(r.StatusCode(), k.status) << r.Message();
        EXPECT_EQ(r.IsSuccess(), k.status == "200");
    }
    BackendResult guest = bed.Call(*c, [&](BackendCallback cb) { c->GuestLogin("desktop", std::move(cb)); });
    EXPECT_TRUE(guest.IsSuccess()) << guest.Message();
    EXPECT_NE(guest.GetInDate(), up.GetInDate()) << "a guest is an account of its own";
}

TEST_P(BackendBehaviourTest, OwnRowsAreWrittenReadUpdatedAndDeleted) {
    auto c = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*c, "rows").IsSuccess());
    BackendResult first = bed.Insert(*c, "nickname", BackendParam().Add("nickname", "Ada").Add("level", 3));
    ASSERT_TRUE(first.IsSuccess()) << first.Message();
    BackendResult second = bed.Insert(*c, "nickname", BackendParam().Add("nickname", "Ada II").Add("level", 4));
    ASSERT_TRUE(second.IsSuccess());
    // In-dates order rows by age when compared as text, as fixed-width times do. They also serve
    // as the row's key in the updates below.
    EXPECT_LT(first.GetInDate(), second.GetInDate());

    BackendResult rows = bed.Read(*c, "nickname", 10);
    ASSERT_EQ(rows.Rows().size(), 2u);
    EXPECT_EQ(TextOf(rows, "nickname"), "Ada II") << "newest first";
    EXPECT_EQ(rows.Rows()[1].Number("level"), 3.0);
    // The in-date of a read answer is that of its first row, which is the newest.
    EXPECT_EQ(rows.GetInDate(), second.GetInDate());
    EXPECT_FALSE(TextOf(rows, "owner_inDate").empty());

    auto update = [&](const std::string& inDate, const BackendParam& p) {
        return bed.Call(*c, [&](BackendCallback cb) { c->UpdateMyRow("nickname", inDate, p, std::move(cb)); });
    };
    // An empty in-date means the newest row, so level goes from 4 to 9 on "Ada II" only. The next
    // call names the older row by its in-date.
    EXPECT_TRUE(update("", BackendParam().Add("level", 9)).IsSuccess());
    EXPECT_TRUE(update(first.GetInDate(), BackendParam().Add("nickname", "Ada I")).IsSuccess());
    rows = bed.Read(*c, "nickname", 10);
    EXPECT_EQ(rows.Rows()[0].Number("level"), 9.0);
    EXPECT_EQ(TextOf(rows, "nickname", 0), "Ada II") << "the update kept the other columns";
    EXPECT_EQ(TextOf(rows, "nickname", 1), "Ada I");
    // A well-formed in-date that belongs to no row changes nothing and is answered with 404.
    EXPECT_EQ(update("2000-01-01T00:00:00.000Z", BackendParam().Add("level", 1)).StatusCode(), "404");

    auto del = [&](const std::string& table) {
        return bed.Call(*c, [&](BackendCallback cb) { c->DeleteMyRows(table, std::move(cb)); });
    };
    // One call deletes both rows of the player in this table. The second call finds none left, and
    // that is a 404 and not a success.
    EXPECT_TRUE(del("nickname").IsSuccess());
    EXPECT_EQ(del("nickname").StatusCode(), "404");
    EXPECT_TRUE(bed.Read(*c, "nickname").Rows().empty());
}

TEST_P(BackendBehaviourTest, BadNamesValuesAndLimitsAreRefusedWith400) {
    auto c = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*c, "careful").IsSuccess());
    // Each case has one fault: characters a table name may not hold, a leading digit, a space in a
    // column name, a column the service fills in itself, and a number that JSON cannot express.
    struct Case {
        std::string table;
        BackendParam columns;
    } cases[] = {
        {"basedata; DROP TABLE players", BackendParam().Add("data", "x")},
        {"1table", BackendParam().Add("data", "x")},
        {"basedata", BackendParam().Add("bad column", "x")},
        {"basedata", BackendParam().Add("inDate", "2000-01-01T00:00:00.000Z")},
        {"basedata", BackendParam().Add("gold", std::numeric_limits<double>::infinity())},
    };
    for (const auto& k : cases) EXPECT_EQ(bed.Insert(*c, k.table, k.columns).StatusCode(), "400") << k.table;
    // The limit runs from 1 to 100: 0 and 101 lie just outside, and the 100 in the last check is
    // still accepted.
    EXPECT_EQ(bed.Read(*c, "basedata", 0).StatusCode(), "400");
    EXPECT_EQ(bed.Read(*c, "basedata", 101).StatusCode(), "400");
    EXPECT_EQ(bed.Read(*c, "../players", 1).StatusCode(), "400");
    EXPECT_TRUE(bed.Read(*c, "basedata", 100).Rows().empty()) << "nothing of the refused writes was kept";
}

TEST_P(BackendBehaviourTest, ABatchGoesInWholeOrNotAtAll) {
    auto c = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*c, "batcher").IsSuccess());
    auto batch = [&](std::vector<BackendInsert> rows) {
        return bed.Call(*c, [&](BackendCallback cb) { c->InsertBatch(rows, std::move(cb)); });
    };
    BackendResult saved = batch({{"basedata", BackendParam().Add("data", "gold 10")},
                                 {"invendata", BackendParam().Add("data", "pieces 3")},
                                 {"shopdata", BackendParam().Add("data", "slots")}});
    ASSERT_TRUE(saved.IsSuccess()) << saved.Message();
    ASSERT_EQ(saved.Rows().size(), 3u);
    // The answer lists one row per insert in the order given, so index 1 has to be the invendata
    // row that a separate read finds.
    EXPECT_EQ(saved.Rows()[1].Text("inDate"), bed.Read(*c, "invendata").GetInDate()) << "in-dates in call order";

    // The first insert is valid and the second is not. If the first were kept, "gold 99" would be
    // the newest basedata row and the read below would return it instead of "gold 10".
    BackendResult refused = batch({{"basedata", BackendParam().Add("data", "gold 99")},
                                   {"invendata", BackendParam().Add("bad column", "x")}});
    EXPECT_EQ(refused.StatusCode(), "400");
    EXPECT_EQ(TextOf(bed.Read(*c, "basedata"), "data"), "gold 10") << "the refused batch left nothing behind";
}

TEST_P(BackendBehaviourTest, PlayersSeeOnlyTheirOwnRows) {
    auto a = bed.NewClient();
    auto b = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*a, "owner-a").IsSuccess());
    ASSERT_TRUE(bed.SignUp(*b, "owner-b").IsSuccess());
    BackendResult mine = bed.Insert(*a, "basedata", BackendParam().Add("data", "a's gold"));
    ASSERT_TRUE(mine.IsSuccess());
    EXPECT_TRUE(bed.Read(*b, "basedata").Rows().empty());
    // Client b knows the right in-date but does not own the row. The answer is the same 404 as for
    // a row that does not exist, and the row keeps its text.
    BackendResult steal = bed.Call(*b, [&](BackendCallback cb) {
        b->UpdateMyRow("basedata", mine.GetInDate(), BackendParam().Add("data", "b was here"), std::move(cb));
    });
    EXPECT_EQ(steal.StatusCode(), "404");
    EXPECT_EQ(bed.Call(*b, [&](BackendCallback cb) { b->DeleteMyRows("basedata", std::move(cb)); }).StatusCode(), "404");
    EXPECT_EQ(TextOf(bed.Read(*a, "basedata"), "data"), "a's gold");
}

TEST_P(BackendBehaviourTest, TablesThatGrowAtEverySaveKeepTheNewestTwenty) {
    auto c = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*c, "saver").IsSuccess());
    // With 25 saves and 20 kept, saves 1 to 5 are dropped: index 0 holds save 25 and index 19
    // holds save 6. The chapterlog rows written alongside show that the limit belongs to certain
    // tables and not to the player.
    for (int i = 1; i <= 25; ++i) {
        ASSERT_TRUE(bed.Insert(*c, "basedata", BackendParam().Add("data", "save " + std::to_string(i))).IsSuccess());
        ASSERT_TRUE(bed.Insert(*c, "chapterlog", BackendParam().Add("n", i)).IsSuccess());
    }
    BackendResult kept = bed.Read(*c, "basedata", 100);
    ASSERT_EQ(kept.Rows().size(), 20u);
    EXPECT_EQ(TextOf(kept, "data", 0), "save 25");
    EXPECT_EQ(TextOf(kept, "data", 19), "save 6");
    EXPECT_EQ(bed.Read(*c, "chapterlog", 100).Rows().size(), 25u) << "other tables keep every row";
}

TEST_P(BackendBehaviourTest, RankingsOrderPlayersAndShareRanksOnEqualScores) {
    auto a = bed.NewClient();
    auto b = bed.NewClient();
    // Signs up a player, stores a row with score 0 and then sets the score through the ranking
    // call, which needs the in-date of an existing row. The wave column is written only by the
    // insert, so finding it in the ranking shows that the line is built from the whole row.
    auto push = [&](BackendService& c, const std::string& id, int score) {
        EXPECT_TRUE(bed.SignUp(c, id).IsSuccess());
        BackendResult row = bed.Insert(c, "bestscore", BackendParam().Add("wavescore", 0).Add("wave", 3));
        return bed.Call(c, [&](BackendCallback cb) {
            c.UpdateRankingScore("event", "bestscore", row.GetInDate(), "wavescore",
                                 BackendParam().Add("wavescore", score), std::move(cb));
        });
    };
    ASSERT_TRUE(push(*a, "ranked-a", 500).IsSuccess());
    ASSERT_TRUE(push(*b, "ranked-b", 900).IsSuccess());
    BackendResult list = bed.Call(*a, [&](BackendCallback cb) { a->GetRankList("event", 10, std::move(cb)); });
    ASSERT_EQ(list.Rows().size(), 2u);
    // The list covers both players although client a asked for it: 900 from b comes first, so a
    // with 500 has rank 2.
    EXPECT_EQ(list.Rows()[0].Number("score"), 900.0);
    EXPECT_EQ(list.Rows()[0].Number("wave"), 3.0) << "the row's other columns travel with the line";
    BackendResult mine = bed.Call(*a, [&](BackendCallback cb) { a->GetMyRank("event", std::move(cb)); });
    ASSERT_EQ(mine.Rows().size(), 1u);
    EXPECT_EQ(mine.Rows()[0].Number("rank"), 2.0);
    // A ranking in which the player has no score gives 404, while an update without an in-date and
    // a score is refused with 400.
    BackendResult none = bed.Call(*a, [&](BackendCallback cb) { a->GetMyRank("other", std::move(cb)); });
    EXPECT_EQ(none.StatusCode(), "404");
    BackendResult bad = bed.Call(*a, [&](BackendCallback cb) {
        a->UpdateRankingScore("event", "bestscore", "", "wavescore", BackendParam(), std::move(cb));
    });
    EXPECT_EQ(bad.StatusCode(), "400");
}

TEST_P(BackendBehaviourTest, ASecondConnectionEndsTheFirst) {
    auto first = bed.NewClient();
    auto second = bed.NewClient();
    ASSERT_TRUE(bed.SignUp(*first, "twice").IsSuccess());
    // Left empty until the callback runs, so "not told yet" can be distinguished from being told
    // false.
    std::optional<bool> told;
    first->WatchSecondConnection("", [&](bool b) { told = b; });
    ASSERT_TRUE(bed.Login(*second, "twice").IsSuccess());
    // Poll and Frame are repeated because the news arrives on its own, not as the answer to a call
    // made here. The loop ends as soon as the callback has run.
    for (int i = 0; i < 1500 && !told; ++i) {  // up to 15 s on a loaded machine
        first->Poll();
        bed.Frame(*first);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(told, std::optional<bool>(true)) << "the first copy is told without making a call";
    // The old session is refused with a message of its own, so a client can tell being replaced
    // from other causes of a 401. Writes through it fail as well, while the second connection goes
    // on working.
    BackendResult alive = bed.Call(*first, [&](BackendCallback cb) { first->IsAccessTokenAlive(std::move(cb)); });
    EXPECT_EQ(alive.StatusCode(), "401");
    EXPECT_EQ(alive.Message(), BackendAnswers::kSuperseded);
    EXPECT_EQ(bed.Insert(*first, "basedata", BackendParam().Add("data", "late")).StatusCode(), "401");
    EXPECT_TRUE(bed.Insert(*second, "basedata", BackendParam().Add("data", "mine now")).IsSuccess());
}

TEST_P(BackendBehaviourTest, TokensSignBackInUntilLogout) {
    auto c = bed.NewClient();
    BackendResult up = bed.SignUp(*c, "tokened");
    // Falls back to an empty text if the answer carries no token; the login below would then fail
    // and stop the test.
    std::string token = up.Body().value("accessToken", "");
    auto again = bed.NewClient();
    BackendResult back = bed.Call(*again, [&](BackendCallback cb) { again->TokenLogin(token, std::move(cb)); });
    ASSERT_TRUE(back.IsSuccess()) << back.Message();
    EXPECT_EQ(back.GetInDate(), up.GetInDate());
    EXPECT_TRUE(bed.Insert(*again, "basedata", BackendParam().Add("data", "x")).IsSuccess());
    // Logging out ends the token itself and not just this client's use of it: a third client that
    // presents the same text gets 401, as it does for a text that was never a token.
    EXPECT_TRUE(bed.Call(*again, [&](BackendCallback cb) { again->Logout(std::move(cb)); }).IsSuccess());
    EXPECT_EQ(bed.Read(*again, "basedata").StatusCode(), "401");
    auto third = bed.NewClient();
    EXPECT_EQ(bed.Call(*third, [&](BackendCallback cb) { third->TokenLogin(token, std::move(cb)); }).StatusCode(),
              "401");
    EXPECT_EQ(bed.Call(*third, [&](BackendCallback cb) { third->TokenLogin("not-a-token", std::move(cb)); })
                  .StatusCode(),
              "401");
}

TEST_P(BackendBehaviourTest, NoticesAndServerTimeNeedNoSession) {
    auto c = bed.NewClient();
    BackendResult time = bed.Call(*c, [&](BackendCallback cb) { c->GetServerTime(std::move(cb)); });
    ASSERT_TRUE(time.IsSuccess()) << time.Message();
    // A UTC time with milliseconds, such as 2000-01-01T00:00:00.000Z, has 24 characters.
    EXPECT_EQ(time.Body().value("utcTime", "").size(), 24u);
    BackendResult notices = bed.Call(*c, [&](BackendCallback cb) { c->GetNoticeList(10, std::move(cb)); });
    ASSERT_TRUE(notices.IsSuccess()) << notices.Message();
    EXPECT_TRUE(notices.Rows().empty());
    // The limit is checked without a session too, so the answer is 400 and not 401.
    EXPECT_EQ(bed.Call(*c, [&](BackendCallback cb) { c->GetNoticeList(0, std::move(cb)); }).StatusCode(), "400");
    EXPECT_EQ(bed.Read(*c, "basedata").StatusCode(), "401") << "rows need a session";
}

// Runs each test above once per implementation. The last argument turns the kind into the end of
// the test name, where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, BackendBehaviourTest,
                         ::testing::Values(BackendKind::Embedded, BackendKind::ServerSqlite,
                                           BackendKind::ServerPostgres),
                         [](const auto& info) { return KindName(info.param); });

}  // namespace
