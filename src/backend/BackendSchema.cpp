#include "backend/BackendSchema.h"

#include <string>

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"

namespace {

// Index i moves a file from version i to version i + 1.
constexpr const char* kSteps[] = {
    // 1: accounts, sessions, the players' rows and the notices.
    R"sql(
    CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
    CREATE TABLE players(
        id INTEGER PRIMARY KEY,
        in_date TEXT NOT NULL UNIQUE,
        kind TEXT NOT NULL,
        custom_id TEXT UNIQUE,
        password_salt BLOB,
        password_hash BLOB,
        password_iterations INTEGER,
        memo TEXT NOT NULL DEFAULT '',
        created_at TEXT NOT NULL,
        last_login_at TEXT);
    CREATE TABLE sessions(
        token_hash BLOB PRIMARY KEY,
        player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        created_at TEXT NOT NULL,
        last_used_at TEXT NOT NULL);
    CREATE INDEX sessions_player ON sessions(player_id);
    CREATE TABLE game_rows(
        id INTEGER PRIMARY KEY,
        player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        table_name TEXT NOT NULL,
        in_date TEXT NOT NULL UNIQUE,
        updated_at TEXT NOT NULL,
        columns TEXT NOT NULL);
    CREATE INDEX game_rows_owner ON game_rows(player_id, table_name, in_date);
    CREATE TABLE notices(
        id INTEGER PRIMARY KEY,
        title TEXT NOT NULL UNIQUE,
        content TEXT NOT NULL,
        in_date TEXT NOT NULL UNIQUE);
    )sql",
    // 2: rankings, and one live connection per account (a newer sign-in supersedes older ones).
    R"sql(
    ALTER TABLE players ADD COLUMN connection INTEGER NOT NULL DEFAULT 0;
    CREATE TABLE ranking_entries(
        ranking_id TEXT NOT NULL,
        player_id INTEGER NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        table_name TEXT NOT NULL,
        row_in_date TEXT NOT NULL,
        score REAL NOT NULL,
        columns TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        PRIMARY KEY(ranking_id, player_id));
    CREATE INDEX ranking_order ON ranking_entries(ranking_id, score DESC, updated_at);
    )sql",
    // 3: each session remembers the connection of its last sign-in, so a server can check a token
    // without keeping anything in memory.
    R"sql(
    ALTER TABLE sessions ADD COLUMN connection INTEGER NOT NULL DEFAULT 0;
    )sql",
};
static_assert(std::size(kSteps) == BackendSchema::kLatestVersion);

}  // namespace

void BackendSchema::Migrate(BackendDatabase& db, int targetVersion) {
    if (targetVersion < 0 || targetVersion > kLatestVersion)
        throw BackendError("500", "Unknown schema version " + std::to_string(targetVersion));
    int version = db.SchemaVersion();
    if (version > kLatestVersion)
        throw BackendError("500", "Database was written by a newer version of the game (schema " +
                                      std::to_string(version) + ", this build reads up to " +
                                      std::to_string(kLatestVersion) + ")");
    while (version < targetVersion) {
        BackendDatabase::WriteTransaction tx(db);
        // Another program may have upgraded the file while this one waited for the lock.
        version = db.SchemaVersion();
        if (version >= targetVersion) break;
        db.Execute(kSteps[version]);
        db.Execute(("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
        tx.Commit();
        ++version;
    }
}
