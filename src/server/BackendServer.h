#pragma once
// One brasshold-server: the storage, the HTTP API on it and the listening socket (plain or TLS).
// Run() serves until Stop(), which may be called from any thread or a signal watcher.
#include <filesystem>
#include <memory>
#include <string>

#include "backend/BackendStorage.h"
#include "server/BackendHttpApi.h"

namespace httplib {
class Server;
}

struct BackendServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port (see Port())
    std::string database;
    BackendStorageOptions storage;
    BackendHttpApiOptions api;
    std::filesystem::path tlsCert, tlsKey;
    int threads = 64;  // long polls each hold one
    bool logRequests = true;
};

class BackendServer {
public:
    // Opens the storage and binds; throws std::runtime_error (BackendError) with the reason.
    explicit BackendServer(BackendServerOptions options);
    ~BackendServer();

    int Port() const { return port_; }
    bool Tls() const { return !options_.tlsCert.empty(); }
    void Run();
    void Stop();
    BackendStorage& Storage() { return *storage_; }

private:
    BackendServerOptions options_;
    std::unique_ptr<BackendStorage> storage_;
    std::unique_ptr<BackendHttpApi> api_;
    std::unique_ptr<httplib::Server> http_;
    int port_ = 0;
};
