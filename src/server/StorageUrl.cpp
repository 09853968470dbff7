/*
 * Picks the storage back-end from the URL's prefix and opens it, with a per-user SQLite file as
 * the default.
 */
#include "server/StorageUrl.h"

#include <cstdlib>

#include "backend/BackendError.h"
#include "backend/SqliteStorage.h"
#include "server/PostgresStorage.h"

namespace fs = std::filesystem;

std::string StorageUrl::Default() {
    fs::path base;
    // An empty variable counts as unset. With only HOME=/home/a the file is
    // /home/a/.local/share/brasshold-server/backend.db; with neither variable it lies below the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    else base = ".";
    return "sqlite:" + (base / "brasshold-server" / "backend.db").string();
}

bool StorageUrl::IsPostgres(const std::string& url) {
    return url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
}

std::unique_ptr<BackendStorage> StorageUrl::Open(const std::string& url, const BackendStorageOptions& options,
                                                 int connections) {
    if (IsPostgres(url)) return std::make_unique<PostgresStorage>(url, options, connections);
    // "sqlite:" is 7 characters long, so a URL of exactly that size names no file.
    if (url.rfind("sqlite:", 0) != 0 || url.size() == 7)
        throw BackendError("400", "--database takes sqlite:PATH or postgresql://...");
    fs::path file = url.substr(7);
    // A bare name such as "sqlite:game.db" has no folder to create. A folder that already exists
    // is not an error.
    if (file.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        if (ec) throw BackendError("500", "Cannot create " + file.parent_path().string() + ": " + ec.message());
    }
    BackendDatabase::Options open;
    // Server threads take turns on one connection; another program may hold the lock a while.
    open.busyTimeoutMs = 5000;
    auto storage = std::make_unique<SqliteStorage>(file, open, options);
    storage->CheckpointInBackground();
    return storage;
}
