// Load on a brasshold-server over loopback HTTP: N simulated players (100 and 1,000) sign in, then
// save their three records (one batch request, as the game saves) in a loop for a bounded time,
// spread over 32 connections, against SQLite and against a durable PostgreSQL cluster of its own.
// Reported: acknowledged saves per second and the p50/p99 latency of a save. Target: at least
// 2,000 saves/s with p99 under 50 ms at 100 players, on both databases.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "../tests/TempFolder.h"
#include "../tests/server/PgTestCluster.h"
#include "server/BackendServer.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Runs a server in this process and drives it from client threads, each with one connection kept
// open. Every client first signs up its share of the players and reports ready; the main thread
// then fixes the end time and lets them all go at once. Each client saves for its players in turn
// until time is up, keeping its own latencies, which are merged and sorted once the threads are
// joined.
constexpr int kConnections = 32;
constexpr auto kRunTime = std::chrono::seconds(4);

std::string Record(const char* table, int save) {
    std::string text = std::string("{\"table\":\"") + table + "\",\"save\":" + std::to_string(save) + ",\"pad\":\"";
    text.append(table[0] == 'b' ? 900 : 600, 'x');
    return text + "\"}";
}

// The doubled braces matter: a list of pairs that start with a string becomes a JSON object, while
// a single pair would become an array.
std::string SaveBody(int save) {
    json rows = json::array();
    for (const char* table : {"basedata", "invendata", "shopdata"})
        rows.push_back({{"table", table}, {"columns", {{"data", {{"S", Record(table, save)}}}}}});
    return json{{"rows", rows}}.dump();
}

struct Bench {
    TempFolder dir;
    std::unique_ptr<PgTestCluster> pg;
    std::unique_ptr<BackendServer> server;
    std::thread serving;

    explicit Bench(bool postgres) {
        BackendServerOptions o;
        if (postgres) {
            pg = std::make_unique<PgTestCluster>(true);
            o.database = pg->NewDatabase();
        } else {
            o.database = "sqlite:" + (dir / "load.db").string();
        }
        o.storage.passwordIterations = 1000;  // the sign-in hash is slow on purpose; this measures saves
        o.logRequests = false;
        o.threads = kConnections + 8;
        server = std::make_unique<BackendServer>(o);
        serving = std::thread([this] { server->Run(); });
    }
    ~Bench() {
        // Run has to return before the join can end, so Stop comes first. The server then goes
        // before the PostgreSQL cluster it uses, and the folder, declared first, goes last.
        server->Stop();
        serving.join();
        server.reset();
        pg.reset();
    }
};

void Load(benchmark::State& state, bool postgres) {
    const int players = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Bench bench(postgres);
        const int port = bench.server->Port();
        std::vector<std::vector<double>> latencies(kConnections);
        std::atomic<long> failures{0};
        std::vector<std::thread> clients;
        std::atomic<int> signedIn{0};
        std::atomic<bool> go{false};
        // Plain values: they are written before `go` is set and read after a client has seen it,
        // and that atomic makes the writes visible.
        Clock::time_point start, end;
        for (int c = 0; c < kConnections; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", port);
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);
                std::vector<std::string> tokens;
                // Deals the players out in steps of 32: with 100, connection 0 gets 0, 32, 64 and
                // 96, and connection 4 gets 4, 36 and 68.
                for (int p = c; p < players; p += kConnections) {
                    std::string id = "player-" + std::to_string(p);
                    auto r = http.Post("/v1/accounts/signup", json{{"id", id}, {"password", "pw-" + id}}.dump(),
                                       "application/json");
                    if (r && r->status == 200) tokens.push_back(json::parse(r->body)["body"]["accessToken"]);
                    else ++failures;
                }
                // Counts connections, not players, and is reached even after failed sign-ups;
                // otherwise the main thread would wait for ever.
                ++signedIn;
                while (!go) std::this_thread::yield();
                int save = 0;
                // With no player signed up the loop is skipped, which also keeps the modulo below
                // from dividing by zero.
                while (Clock::now() < end && !tokens.empty()) {
                    const std::string& token = tokens[save % tokens.size()];
                    auto t0 = Clock::now();
                    auto r = http.Post("/v1/rows/batch", {{"Authorization", "Bearer " + token}}, SaveBody(++save),
                                       "application/json");
                    auto t1 = Clock::now();
                    if (r && r->status == 200)
                        latencies[c].push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                    else
                        ++failures;
                }
            });
        }
        while (signedIn < kConnections) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        start = Clock::now();
        end = start + kRunTime;
        go = true;
        for (auto& t : clients) t.join();
        // Saves under way at the end still count, so their time does too: a last reply at 4.03 s
        // makes the divisor 4.03, not 4.
        double seconds = std::chrono::duration<double>(std::max(Clock::now(), end) - start).count();
        std::vector<double> all;
        for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        // Picks a real sample and rounds its place down: of 200 sorted values, p99 is at 0.99 *
        // 199 = 197.01, so place 197. The empty case is tested first because size() - 1 would
        // wrap.
        auto at = [&](double q) { return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))]; };
        state.counters["saves_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["failures"] = static_cast<double>(failures);
    }
}

void BM_LoadSqlite(benchmark::State& state) { Load(state, false); }
void BM_LoadPostgres(benchmark::State& state) { Load(state, true); }

// One iteration already saves for the full four seconds; real time is used because the work is
// done on other threads.
BENCHMARK(BM_LoadSqlite)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_LoadPostgres)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
