#pragma once
// One back-end to run the same behaviour cases on: the embedded service on a SQLite file, or a real
// brasshold-server on loopback (in this process, on its own threads) over SQLite or a throw-away
// PostgreSQL cluster. Clients are the game's own BackendService implementations; each new client is
// another copy of the game.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../TempFolder.h"
#include "backend/BackendService.h"
#include "engine/Dispatcher.h"
#include "server/BackendServer.h"

enum class BackendKind { Embedded, ServerSqlite, ServerPostgres };

std::string KindName(BackendKind kind);

class BackendTestbed {
public:
    explicit BackendTestbed(BackendKind kind, BackendServerOptions server = {});
    ~BackendTestbed();

    std::unique_ptr<BackendService> NewClient();
    // Makes a call, checks that nothing answered inside it, then runs frames until it answers.
    BackendResult Call(BackendService& client, const std::function<void(BackendCallback)>& call);
    // One frame: the clients' answers in, then the posted calls run.
    void Frame(BackendService& client);

    BackendResult SignUp(BackendService& c, const std::string& id, const std::string& pw = "secret-pw");
    BackendResult Login(BackendService& c, const std::string& id, const std::string& pw = "secret-pw");
    BackendResult Insert(BackendService& c, const std::string& table, const BackendParam& p);
    BackendResult Read(BackendService& c, const std::string& table, int limit = 1);

    BackendKind Kind() const { return kind_; }
    // "http://127.0.0.1:PORT" for the server kinds.
    std::string Url() const;
    // The database URL the server runs on ("sqlite:..." or "postgresql://...").
    const std::string& DatabaseUrl() const { return database_; }
    BackendServer* Server() { return server_.get(); }
    // Starts a server of its own on the same database, as another server process would.
    std::unique_ptr<BackendServer> StartAnotherServer();
    void StopServer();

    TempFolder folder;
    engine::Dispatcher dispatcher;

    static BackendServerOptions QuietOptions(std::string database);
    // Starts `server` on a thread and waits until it answers.
    static std::thread Serve(BackendServer& server);

private:
    BackendKind kind_;
    std::string database_;
    BackendServerOptions options_;
    std::unique_ptr<BackendServer> server_;
    std::thread serving_;
    std::vector<std::pair<std::unique_ptr<BackendServer>, std::thread>> others_;
};
