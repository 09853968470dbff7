// What a hostile or broken client meets at the server's door: every request stands on its own
// token, its own rows and checked input, over real HTTP on loopback.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "BackendTestbed.h"
#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "backend/BackendWire.h"
#include "server/LoginThrottle.h"

using nlohmann::json;

namespace {

struct ServerApiTest : ::testing::Test {
    BackendTestbed bed{BackendKind::ServerSqlite};
    // Initialized after bed, because it needs the port of the server that bed has already started.
    httplib::Client http{"127.0.0.1", bed.Server()->Port()};

    // Sends one raw request below /v1, so a test can choose a body or token the game's client
    // would not produce. An empty token leaves the Authorization header out altogether. The result
    // is empty when no HTTP answer came.
    httplib::Result Send(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& token = "") {
        httplib::Request req;
        req.method = method;
        req.path = "/v1" + path;
        req.body = body;
        req.set_header("Content-Type", "application/json");
        if (!token.empty()) req.set_header("Authorization", "Bearer " + token);
        return http.send(req);
    }

    std::string SignUp(const std::string& id) {
        auto r = Send("POST", "/accounts/signup", json{{"id", id}, {"password", "pw-" + id}}.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
        return r ? json::parse(r->body)["body"].value("accessToken", "") : "";
    }

    // Parses without exceptions and returns a marker text for a missing, non-JSON or error-less
    // answer, so a failed check prints what came back instead of ending the test with a parse
    // error.
    static std::string ErrorOf(const httplib::Result& r) {
        if (!r) return "<no answer>";
        json body = json::parse(r->body, nullptr, false);
        return body.is_object() ? body.value("error", "<no error>") : "<not json: " + r->body + ">";
    }
};

TEST_F(ServerApiTest, CraftedRequestsCannotReachAnotherPlayersRows) {
    std::string alice = SignUp("alice");
    std::string mallory = SignUp("mallory");
    auto saved = Send("POST", "/tables/basedata/rows", R"({"columns": {"data": {"S": "alice's gold"}}})", alice);
    ASSERT_EQ(saved->status, 200) << saved->body;
    // Mallory is given the real in-date of Alice's row, so the 404 below comes from ownership and
    // not from a wrong key.
    std::string inDate = json::parse(saved->body)["inDate"];

    // The expected statuses keep the reasons apart: 404 for a row that is not the caller's, 400
    // for a reserved column or bad table name, 401 for a missing or unknown token, and 403 for a
    // valid player token on the admin path.
    struct Case {
        std::string method, path, body, token;
        int status;
    } cases[] = {
        // The row's in-date names a row only among the caller's own.
        {"PATCH", "/tables/basedata/rows", json{{"inDate", inDate}, {"columns", {{"data", {{"S", "x"}}}}}}.dump(),
         mallory, 404},
        {"DELETE", "/tables/basedata/rows", "", mallory, 404},
        // Fields naming an owner are not a thing the API reads; the reserved columns are refused.
        {"POST", "/tables/basedata/rows", R"({"columns": {"owner_inDate": {"S": "x"}}})", mallory, 400},
        {"GET", "/tables/basedata/rows?limit=5", "", "", 401},
        {"GET", "/tables/basedata/rows?limit=5", "", std::string(64, 'a'), 401},
        {"GET", "/tables/basedata/rows?limit=5", "", "' OR 1=1 --", 401},
        {"GET", "/tables/basedata%20OR%201=1/rows", "", mallory, 400},
        {"GET", "/admin/players", "", alice, 403},
    };
    for (const auto& k : cases) {
        auto r = Send(k.method, k.path, k.body, k.token);
        ASSERT_TRUE(r) << k.method << " " << k.path;
        EXPECT_EQ(r->status, k.status) << k.method << " " << k.path << ": " << r->body;
    }
    // A refusal status alone would not show that nothing was written, so both players' rows are
    // read back: Mallory has none and Alice's text is unchanged.
    auto mine = Send("GET", "/tables/basedata/rows?limit=5", "", mallory);
    EXPECT_TRUE(json::parse(mine->body)["body"]["rows"].empty());
    auto hers = Send("GET", "/tables/basedata/rows?limit=5", "", alice);
    EXPECT_EQ(json::parse(hers->body)["body"]["rows"][0]["data"]["S"], "alice's gold");
}

TEST_F(ServerApiTest, MalformedBodiesAnswer400WithAMessageAndHugeOnes413) {
    std::string token = SignUp("sender");
    // The message is a fragment looked for in the answer's error text, so the wording around it
    // may change. The token is valid in all cases, which leaves the body as the only reason for a
    // 400.
    struct Case {
        std::string path, body, message;
    } cases[] = {
        {"/tables/basedata/rows", "{not json", "not valid JSON"},
        {"/tables/basedata/rows", "[1, 2]", "must be a JSON object"},
        {"/tables/basedata/rows", R"({"columns": [1]})", "\"columns\" must be an object"},
        {"/tables/basedata/rows", R"({"columns": {"data": "plain"}})", "Column data must be"},
        {"/tables/basedata/rows", R"({"columns": {"data": {"S": 5}}})", "Column data must be"},
        {"/tables/basedata/rows", R"({"columns": {"data": {"S": "a", "N": 1}}})", "Column data must be"},
        {"/accounts/login", R"({"id": 5, "password": "x"})", "\"id\" must be a text"},
        {"/rankings/score", R"({"rankingId": "r", "rowInDate": "x", "scoreColumn": "s"})", "\"table\" must be a text"},
    };
    for (const auto& k : cases) {
        auto r = Send("POST", k.path, k.body, token);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << k.body;
        EXPECT_NE(ErrorOf(r).find(k.message), std::string::npos) << k.body << " -> " << ErrorOf(r);
    }
    // A limit that is not a number is refused rather than replaced by a default.
    auto limit = Send("GET", "/tables/basedata/rows?limit=ten", "", token);
    EXPECT_EQ(limit->status, 400);

    // 3 << 20 is 3,145,728 characters, far above what a row may hold.
    std::string big = json{{"columns", {{"data", {{"S", std::string(3 << 20, 'x')}}}}}}.dump();
    auto huge = Send("POST", "/tables/basedata/rows", big, token);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // (1 << 20) + 10 is 1,048,586 characters, only ten over 1 MiB, so this request tests the edge
    // of the row limit while the one before it is plainly too big.
    std::string row = json{{"columns", {{"data", {{"S", std::string((1 << 20) + 10, 'x')}}}}}}.dump();
    EXPECT_EQ(Send("POST", "/tables/basedata/rows", row, token)->status, 413) << "a row above 1 MiB";
    auto rows = Send("GET", "/tables/basedata/rows?limit=5", "", token);
    EXPECT_TRUE(json::parse(rows->body)["body"]["rows"].empty()) << "nothing refused was kept";
}

TEST_F(ServerApiTest, RepeatedWrongPasswordsAreSlowedPerAccountAndAddress) {
    SignUp("target");
    auto login = [&](const std::string& id, const std::string& pw) {
        return Send("POST", "/accounts/login", json{{"id", id}, {"password", pw}}.dump());
    };
    // Each of the free failures is still answered as an ordinary wrong password with 401; the wait
    // starts with the attempt after them.
    for (int i = 0; i < LoginThrottle::kFreeFailures; ++i) EXPECT_EQ(login("target", "guess")->status, 401);
    auto slowed = login("target", "pw-target");
    EXPECT_EQ(slowed->status, 429) << "even the right password waits once the account is being guessed";
    EXPECT_NE(ErrorOf(slowed).find("try again in"), std::string::npos);
    // This id has no failures of its own. It is refused because all requests of the test come from
    // the same loopback address, which is counted separately from the account.
    EXPECT_EQ(login("someone-else", "x")->status, 429) << "the guessing address is slowed too";
}

TEST(LoginThrottleTest, WaitsDoubleAfterTheFreeTriesAndASuccessClearsTheAccount) {
    LoginThrottle t;
    auto now = LoginThrottle::Clock::now();
    const std::vector<std::string> keys{"id:a", "address:1"};
    // failuresBefore is a running total, not a number to add. After 5 failures the wait is 1
    // second and it doubles with each more: 6 gives 2 and 7 gives 4. Doubling on to 20 would give
    // 32,768, so the last step shows the cap of 60.
    struct Step {
        int failuresBefore;
        int wait;
    } steps[] = {{4, 0}, {5, 1}, {6, 2}, {7, 4}, {20, 60}};
    // Kept across the steps, so going from 5 to 6 records one more failure. Every call gets the
    // same time, so no wait runs down between steps.
    int failed = 0;
    for (const auto& s : steps) {
        while (failed < s.failuresBefore) t.Failed(keys, now), ++failed;
        EXPECT_EQ(t.WaitSeconds(keys, now), s.wait) << s.failuresBefore;
    }
    EXPECT_EQ(t.WaitSeconds({"id:b"}, now), 0);
    // Success is reported for the account key alone. The address key is checked by time instead:
    // 61 seconds is just past the 60-second cap.
    t.Succeeded("id:a");
    EXPECT_EQ(t.WaitSeconds({"id:a"}, now), 0);
    EXPECT_EQ(t.WaitSeconds({"address:1"}, now + std::chrono::seconds(61)), 0) << "the wait ends";
}

// Players who connect at once (a restart, the evening peak) all get through the handshake while
// the server has not yet taken any of their connections; the rest would wait seconds for a retry.
TEST(ServerConnectionsTest, ABurstOfConnectionsIsQueuedBeforeTheServerTakesThem) {
    TempFolder folder;
    // The constructor already opens the listening port, which is why Port() can be used below
    // without Run().
    BackendServer server(BackendTestbed::QuietOptions("sqlite:" + (folder / "s.db").string()));
    constexpr int kBurst = 64;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> waiting;
    for (int i = 0; i < kBurst; ++i) {
        // Non-blocking sockets let all 64 handshakes start at once; a blocking connect would wait
        // for each in turn and there would be no burst. EINPROGRESS is therefore a normal result
        // of connect here.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ASSERT_TRUE(r == 0 || errno == EINPROGRESS) << std::strerror(errno);
        waiting.push_back({fd, POLLOUT, 0});
    }
    // No Run(): nothing accepts, so only the kernel's queue holds the handshakes.
    int connected = 0;
    // Shorter than the roughly one second Linux waits before it resends an unanswered connection
    // request, so a handshake dropped from a full queue cannot succeed on a retry and be counted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
    while (!waiting.empty() && std::chrono::steady_clock::now() < until) {
        ASSERT_GE(::poll(waiting.data(), waiting.size(), 50), 0);
        // Goes from the back because finished entries are erased: the erase moves only entries
        // that were already visited.
        for (std::size_t i = waiting.size(); i-- > 0;) {
            if (!(waiting[i].revents & (POLLOUT | POLLERR | POLLHUP))) continue;
            // poll also reports a socket whose connect failed, so readiness proves nothing by
            // itself. Only a pending error of 0 means the handshake was completed.
            int error = 0;
            socklen_t size = sizeof error;
            ::getsockopt(waiting[i].fd, SOL_SOCKET, SO_ERROR, &error, &size);
            if (error == 0) ++connected;
            ::close(waiting[i].fd);
            waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Those left over never finished in time. They are closed but not counted, so the total falls
    // short of 64.
    for (const pollfd& p : waiting) ::close(p.fd);
    EXPECT_EQ(connected, kBurst);
}

TEST(ServerAdminTest, TheAdminApiNeedsTheTokenFromTheFile) {
    TempFolder folder;
    const std::string secret = "operators-secret-0123456789";
    { std::ofstream(folder / "token") << secret << "\n"; }
    BackendServerOptions options = BackendTestbed::QuietOptions("sqlite:" + (folder / "s.db").string());
    // The file ends in a newline, yet the header with the bare secret is accepted below, so the
    // line end is not part of the token.
    options.api.adminToken = AdminToken::FromFile(folder / "token");
    BackendServer server(options);
    std::thread serving = BackendTestbed::Serve(server);
    httplib::Client http("127.0.0.1", server.Port());
    // The refused headers include the secret with one character added and the secret under another
    // scheme: only "Bearer " followed by exactly the token opens the admin API.
    struct Case {
        std::string header;
        int status;
    } cases[] = {{"", 403}, {"Bearer wrong-token-0123456789", 403}, {"Bearer " + secret + "x", 403},
                 {"Basic " + secret, 403}, {"Bearer " + secret, 200}};
    for (const auto& k : cases) {
        httplib::Headers headers;
        if (!k.header.empty()) headers.emplace("Authorization", k.header);
        auto r = http.Get("/v1/admin/players", headers);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.status) << k.header;
    }
    // Stop must come before join, since the serving thread ends only once the server stops; a
    // std::thread destroyed without being joined would end the whole test program.
    server.Stop();
    serving.join();
    std::ofstream(folder / "short") << "short\n";
    // Both files fail while the token is loaded, before a server exists: one holds only five
    // characters, the other is not there.
    EXPECT_THROW(AdminToken::FromFile(folder / "short"), std::runtime_error);
    EXPECT_THROW(AdminToken::FromFile(folder / "missing"), std::runtime_error);
}

TEST(ServerAdminTest, FlagCommandsReachAServerAndARefusedValueNeverLeavesTheMachine) {
    TempFolder folder;
    { std::ofstream(folder / "token") << "operators-secret-0123456789\n"; }
    BackendServerOptions options = BackendTestbed::QuietOptions("sqlite:" + (folder / "s.db").string());
    options.api.adminToken = AdminToken::FromFile(folder / "token");
    BackendServer server(options);
    std::thread serving = BackendTestbed::Serve(server);
    std::string out, err;
    // Runs the admin command inside the test process against the live server and returns its exit
    // code. out and err are replaced on each call, so a check after it sees that command's output
    // only.
    auto admin = [&](std::vector<std::string> words) {
        std::vector<std::string> args{"admin", "--server", "http://127.0.0.1:" + std::to_string(server.Port()),
                                      "--admin-token-file", (folder / "token").string()};
        args.insert(args.end(), words.begin(), words.end());
        std::ostringstream o, e;
        const int code = RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), o, e);
        out = o.str();
        err = e.str();
        return code;
    };
    EXPECT_EQ(admin({"flag", "set", "SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59/4-7-9"}), 0) << err;
    EXPECT_EQ(admin({"flag", "get", "SHOP_EVENT_PIECE"}), 0) << err;
    EXPECT_EQ(out, "3-1-0-0/3-15-23-59/4-7-9\n");
    // The value lacks its third part, the tanks. Exit code 2 marks a refused value, unlike the 1
    // that clearing an absent flag gives below.
    EXPECT_EQ(admin({"flag", "set", "SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59"}), 2);
    EXPECT_NE(err.find("tank-tank-tank"), std::string::npos) << err;
    EXPECT_EQ(admin({"flag", "get", "SHOP_EVENT_PIECE"}), 0);
    EXPECT_EQ(out, "3-1-0-0/3-15-23-59/4-7-9\n") << "the refused value did not replace the stored one";
    EXPECT_EQ(admin({"flag", "clear", "SHOP_EVENT_PIECE"}), 0) << err;
    // The first clear removed the flag, so a second one finds nothing and reports 1.
    EXPECT_EQ(admin({"flag", "clear", "SHOP_EVENT_PIECE"}), 1);
    server.Stop();
    serving.join();
}

}  // namespace
