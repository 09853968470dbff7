// What only separate server processes show: a sign-in on one ends the session held on another, and
// a server killed in the middle of saves comes back with every save it acknowledged.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "BackendTestbed.h"
#include "PgTestCluster.h"
#include "ServerProcess.h"
#include "backend/RemoteBackend.h"
#include "server/StorageUrl.h"

namespace {

struct ServerProcessTest : ::testing::TestWithParam<BackendKind> {
    // Comes before database, whose initializer builds the SQLite path from it.
    TempFolder folder;
    engine::Dispatcher dispatcher;
    std::string database = GetParam() == BackendKind::ServerPostgres
                               ? PgTestCluster::Shared().NewDatabase()
                               : "sqlite:" + (folder / "shared.db").string();

    // Makes an asynchronous call look synchronous: AwaitAnswers waits for the client's requests
    // and RunDue then runs the callbacks posted to the dispatcher. After three rounds without an
    // answer it returns a failure with status "none", so a test fails instead of hanging.
    BackendResult Call(BackendService& c, const std::function<void(BackendCallback)>& call) {
        std::optional<BackendResult> answer;
        call([&](const BackendResult& r) { answer = r; });
        for (int i = 0; i < 3 && !answer; ++i) {
            c.AwaitAnswers();
            dispatcher.RunDue();
        }
        return answer.value_or(BackendResult::Failure("none", "no answer"));
    }
    std::unique_ptr<RemoteBackend> Client(const ServerProcess& server) {
        auto c = std::make_unique<RemoteBackend>(dispatcher, server.Url());
        EXPECT_TRUE(c->Initialize().IsSuccess());
        return c;
    }
};

TEST_P(ServerProcessTest, ASignInOnAnotherServerProcessEndsTheFirstSession) {
    // The two processes have only the database in common, so news of the second sign-in must reach
    // the first server through it.
    ServerProcess one(database), two(database);
    auto first = Client(one);
    auto second = Client(two);
    ASSERT_TRUE(Call(*first, [&](BackendCallback cb) { first->CustomSignUp("roamer", "pw-roamer", std::move(cb)); })
                    .IsSuccess());
    std::optional<bool> told;
    first->WatchSecondConnection("", [&](bool b) { told = b; });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the long poll is waiting on server one
    ASSERT_TRUE(Call(*second, [&](BackendCallback cb) { second->CustomLogin("roamer", "pw-roamer", std::move(cb)); })
                    .IsSuccess());
    // Polls for at least 5 seconds (500 times 10 ms) and leaves as soon as the watch answers. If
    // it never does, told stays empty, which differs from true in the check below.
    for (int i = 0; i < 500 && !told; ++i) {
        dispatcher.RunDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(told, std::optional<bool>(true));
    // Besides being told, the first client must really have lost its session: its next write is
    // refused with 401.
    BackendResult late = Call(*first, [&](BackendCallback cb) {
        first->Insert("basedata", BackendParam().Add("data", "stale"), std::move(cb));
    });
    EXPECT_EQ(late.StatusCode(), "401");
}

TEST_P(ServerProcessTest, AKilledServerKeepsEveryAcknowledgedSave) {
    // Ordered by in-date, so the last element is the newest save the server acknowledged.
    std::set<std::string> acknowledged;
    std::string token, playerInDate;
    {
        ServerProcess server(database);
        auto saver = Client(server);
        BackendResult up =
            Call(*saver, [&](BackendCallback cb) { saver->CustomSignUp("crash", "pw-crash", std::move(cb)); });
        ASSERT_TRUE(up.IsSuccess()) << up.Message();
        token = up.Body().value("accessToken", "");
        playerInDate = up.GetInDate();
        // Saves run on the client's worker; the kill lands while some are in flight.
        std::atomic<int> answered{0};
        for (int i = 0; i < 400; ++i) {
            saver->Insert("savelog", BackendParam().Add("n", i), [&](const BackendResult& r) {
                ++answered;
                if (r.IsSuccess()) acknowledged.insert(r.GetInDate());
            });
        }
        // Stops at 150 acknowledged saves out of 400, so up to 250 are still unanswered when the
        // kill comes. Counting failed answers too ends the loop if the saves are refused.
        while (answered < 400 && acknowledged.size() < 150) {
            dispatcher.RunDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server.Kill();
        // Takes in the answers still on their way. A save acknowledged just before the kill is
        // added to the set and must be found later; failed ones are not added.
        saver->AwaitAnswers();
        dispatcher.RunDue();
    }
    ASSERT_GE(acknowledged.size(), 150u);
    ServerProcess restarted(database);
    auto reader = Client(restarted);
    // Uses the token issued before the kill, so the session too must have outlived the old
    // process.
    ASSERT_TRUE(Call(*reader, [&](BackendCallback cb) { reader->TokenLogin(token, std::move(cb)); }).IsSuccess());
    BackendResult rows =
        Call(*reader, [&](BackendCallback cb) { reader->GetMyRows("savelog", 1, std::move(cb)); });
    ASSERT_TRUE(rows.IsSuccess()) << rows.Message();
    // Not an equality: a save may have been stored although the kill cut off its answer, which
    // leaves a newer row than any acknowledged one.
    EXPECT_GE(rows.GetInDate(), *acknowledged.rbegin()) << "the newest acknowledged save is the newest row or older";

    std::set<std::string> stored;
    // Reads the rows straight from the database and checks one direction only: each acknowledged
    // save must be stored, while extra rows without an acknowledgement are allowed.
    auto storage = StorageUrl::Open(database, BackendStorageOptions{});
    for (const auto& row : storage->Rows(playerInDate, "savelog")) stored.insert(row.inDate);
    for (const auto& inDate : acknowledged) EXPECT_TRUE(stored.count(inDate)) << "acknowledged save " << inDate << " is lost";
}

// Runs both tests once per database kind, with KindName giving the readable suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Databases, ServerProcessTest,
                         ::testing::Values(BackendKind::ServerSqlite, BackendKind::ServerPostgres),
                         [](const auto& info) { return KindName(info.param); });

}  // namespace
