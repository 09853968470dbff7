/*
 * Gives the back-end tests one way to talk to the embedded service or to a real server on SQLite
 * or PostgreSQL. The constructor picks the database and, for the server kinds, runs a server on a
 * thread of its own; NewClient then makes a matching client. Requests go through Call, which turns
 * a callback answer into a returned result by running frames until it arrives. On teardown,
 * servers are stopped before their threads are joined.
 */
#include "BackendTestbed.h"

#include <chrono>
#include <optional>

#include <httplib.h>

#include "PgTestCluster.h"
#include "backend/BackendDatabase.h"
#include "backend/LocalBackend.h"
#include "backend/RemoteBackend.h"

std::string KindName(BackendKind kind) {
    switch (kind) {
        case BackendKind::Embedded: return "Embedded";
        case BackendKind::ServerSqlite: return "ServerSqlite";
        case BackendKind::ServerPostgres: return "ServerPostgres";
    }
    // Reached only by a value outside the three kinds.
    return "?";
}

BackendServerOptions BackendTestbed::QuietOptions(std::string database) {
    BackendServerOptions o;
    o.database = std::move(database);
    o.storage.passwordIterations = 1000;  // the real count is slow on purpose; tests need the mechanism
    o.logRequests = false;
    o.threads = 16;
    return o;
}

std::thread BackendTestbed::Serve(BackendServer& server) {
    // Run occupies its thread until Stop is called, and the thread holds a reference, so the
    // server has to outlive it. The probe waits for the first 200 answer, with up to 500 pauses of
    // 10 ms, or about five seconds.
    std::thread serving([&server] { server.Run(); });
    httplib::Client probe("127.0.0.1", server.Port());
    for (int i = 0; i < 500; ++i) {
        if (auto r = probe.Get("/v1/time"); r && r->status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return serving;
}

BackendTestbed::BackendTestbed(BackendKind kind, BackendServerOptions server) : kind_(kind) {
    if (kind == BackendKind::ServerPostgres) database_ = PgTestCluster::Shared().NewDatabase();
    else database_ = "sqlite:" + (folder / "server.db").string();
    if (kind == BackendKind::Embedded) return;
    // The caller's options count only if their database is set; otherwise the quiet ones replace
    // them as a whole. The database text itself is overwritten in both cases.
    options_ = server.database.empty() ? QuietOptions(database_) : server;
    options_.database = database_;
    server_ = std::make_unique<BackendServer>(options_);
    serving_ = Serve(*server_);
}

BackendTestbed::~BackendTestbed() {
    for (auto& [other, thread] : others_) {
        other->Stop();
        thread.join();
    }
    StopServer();
}

void BackendTestbed::StopServer() {
    if (!server_) return;
    // The order matters: Stop makes Run return, join waits for that, and only then may the server
    // go. A second call finds no server and does nothing.
    server_->Stop();
    serving_.join();
    server_.reset();
}

std::unique_ptr<BackendServer> BackendTestbed::StartAnotherServer() {
    BackendServerOptions o = options_;
    // Port 0 lets the system choose a free port, so this server can run beside the first on the
    // same database. The caller has to start it.
    o.port = 0;
    return std::make_unique<BackendServer>(o);
}

std::string BackendTestbed::Url() const {
    return server_ ? "http://127.0.0.1:" + std::to_string(server_->Port()) : std::string();
}

std::unique_ptr<BackendService> BackendTestbed::NewClient() {
    std::unique_ptr<BackendService> client;
    if (kind_ == BackendKind::Embedded) {
        LocalBackendOptions o;
        o.passwordIterations = 1000;
        o.busyTimeoutMs = 2000;
        // Embedded clients of one testbed open the same database file, so they see each other's
        // accounts as clients of one server do.
        client = std::make_unique<LocalBackend>(dispatcher, BackendDatabase::FileIn(folder.Path()), o);
    } else {
        client = std::make_unique<RemoteBackend>(dispatcher, Url());
    }
    BackendResult init = client->Initialize();
    EXPECT_TRUE(init.IsSuccess()) << init.Message();
    return client;
}

void BackendTestbed::Frame(BackendService& client) {
    client.AwaitAnswers();
    dispatcher.RunDue();
}

BackendResult BackendTestbed::Call(BackendService& client, const std::function<void(BackendCallback)>& call) {
    std::optional<BackendResult> answer;
    call([&answer](const BackendResult& r) { answer = r; });
    // An answer must not arrive before the call returns; it is delivered by a later frame, and
    // three are allowed. Without one the test is marked as failed, but the caller still gets a
    // failure result to work with.
    EXPECT_FALSE(answer.has_value()) << "answered inside the call";
    for (int frame = 0; frame < 3 && !answer; ++frame) Frame(client);
    EXPECT_TRUE(answer.has_value()) << "no answer";
    return answer.value_or(BackendResult::Failure("none", "no answer"));
}

BackendResult BackendTestbed::SignUp(BackendService& c, const std::string& id, const std::string& pw) {
    return Call(c, [&](BackendCallback cb) { c.CustomSignUp(id, pw, std::move(cb)); });
}

BackendResult BackendTestbed::Login(BackendService& c, const std::string& id, const std::string& pw) {
    return Call(c, [&](BackendCallback cb) { c.CustomLogin(id, pw, std::move(cb)); });
}

BackendResult BackendTestbed::Insert(BackendService& c, const std::string& table, const BackendParam& p) {
    return Call(c, [&](BackendCallback cb) { c.Insert(table, p, std::move(cb)); });
}

BackendResult BackendTestbed::Read(BackendService& c, const std::string& table, int limit) {
    return Call(c, [&](BackendCallback cb) { c.GetMyRows(table, limit, std::move(cb)); });
}
