// Sign-ups that reach a new PostgreSQL database at the same moment, on the server's own storage.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "PgTestCluster.h"
#include "backend/BackendError.h"
#include "server/PgConnection.h"
#include "server/PostgresStorage.h"

namespace {

// The clock stands still, so every sign-up of the burst reads the same time, and the players table
// is held by another session until every sign-up waits inside the database: only the lock on the
// last in-date can keep their in-dates apart.
TEST(PostgresSignUpTest, SignUpsAtOnceOnANewDatabaseEachGetAnAccountAndAnInDate) {
    const std::string url = PgTestCluster::Shared().NewDatabase();
    BackendStorageOptions options;
    options.passwordIterations = 1;
    const auto frozen = std::chrono::system_clock::now();
    constexpr int kPlayers = 8;
    PostgresStorage storage(url, options, kPlayers, [frozen] { return frozen; });
    PgConnection holder(url);
    holder.Exec("BEGIN");
    holder.Exec("LOCK TABLE players IN EXCLUSIVE MODE");

    std::vector<std::string> inDates(kPlayers), errors(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] {
            try {
                inDates[i] = storage.SignUp("first-" + std::to_string(i), "secret-pw").playerInDate;
            } catch (const BackendError& e) {
                errors[i] = e.StatusCode() + " " + e.what();
            }
        });
    PgConnection watch(url);
    int waiting = 0;
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         waiting < kPlayers && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(10)))
        waiting = static_cast<int>(watch.Exec("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                              "AND wait_event_type = 'Lock'")
                                       .Int(0, 0));
    EXPECT_EQ(waiting, kPlayers) << "every sign-up waits in the database";
    holder.Exec("COMMIT");
    for (auto& t : threads) t.join();
    for (int i = 0; i < kPlayers; ++i) EXPECT_EQ(errors[i], "") << "player " << i;
    EXPECT_EQ(std::set<std::string>(inDates.begin(), inDates.end()).size(), static_cast<std::size_t>(kPlayers));
}

}  // namespace
