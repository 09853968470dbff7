#include "server/PgSchema.h"

#include <iterator>
#include <string>

#include "backend/BackendError.h"
#include "server/PgConnection.h"

namespace {

// Index i moves a database from version i to version i + 1.
constexpr const char* kSteps[] = {
    // 1: accounts, sessions, rows, notices and rankings. Row in-dates are unique per player and
    // table: each player's writes take turns on the player's row, never on one global row.
    R"sql(
    CREATE TABLE players(
        id BIGSERIAL PRIMARY KEY,
        in_date TEXT NOT NULL UNIQUE,
        kind TEXT NOT NULL,
        custom_id TEXT UNIQUE,
        password_salt TEXT,
        password_hash TEXT,
        password_iterations INTEGER,
        memo TEXT NOT NULL DEFAULT '',
        created_at TEXT NOT NULL,
        last_login_at TEXT,
        connection BIGINT NOT NULL DEFAULT 0,
        last_row_in_date TEXT NOT NULL DEFAULT '');
    CREATE TABLE sessions(
        token_hash TEXT PRIMARY KEY,
        player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        created_at TEXT NOT NULL,
        last_used_at TEXT NOT NULL,
        connection BIGINT NOT NULL DEFAULT 0);
    CREATE INDEX sessions_player ON sessions(player_id);
    CREATE TABLE game_rows(
        id BIGSERIAL PRIMARY KEY,
        player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        table_name TEXT NOT NULL,
        in_date TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        columns TEXT NOT NULL,
        UNIQUE(player_id, table_name, in_date));
    CREATE TABLE notices(
        id BIGSERIAL PRIMARY KEY,
        title TEXT NOT NULL UNIQUE,
        content TEXT NOT NULL,
        in_date TEXT NOT NULL UNIQUE);
    CREATE TABLE ranking_entries(
        ranking_id TEXT NOT NULL,
        player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE CASCADE,
        table_name TEXT NOT NULL,
        row_in_date TEXT NOT NULL,
        score DOUBLE PRECISION NOT NULL,
        columns TEXT NOT NULL,
        updated_at TEXT NOT NULL,
        PRIMARY KEY(ranking_id, player_id));
    CREATE INDEX ranking_order ON ranking_entries(ranking_id, score DESC, updated_at);
    )sql",
};
static_assert(std::size(kSteps) == PgSchema::kLatestVersion);

}  // namespace

void PgSchema::Migrate(PgConnection& conn) {
    conn.Transaction([&] {
        conn.Exec("SELECT pg_advisory_xact_lock(7406313)");
        conn.Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        PgResult v = conn.Exec("SELECT value FROM meta WHERE key = 'schema_version'");
        int version = v.Rows() ? std::stoi(v.Text(0, 0)) : 0;
        if (version > kLatestVersion)
            throw BackendError("500", "Database was written by a newer server (schema " + std::to_string(version) +
                                          ", this build reads up to " + std::to_string(kLatestVersion) + ")");
        for (; version < kLatestVersion; ++version) conn.Script(kSteps[version]);
        conn.Exec("INSERT INTO meta(key, value) VALUES('schema_version', $1) "
                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                  {std::to_string(version)});
        // New in-dates are taken under this row's lock, so it must be there before the first one:
        // without it, the first sign-ups of a new database saw no row to wait on, and two in the
        // same millisecond took the same in-date (the second refused as "This id is taken").
        conn.Exec("INSERT INTO meta(key, value) VALUES('last_in_date', '') ON CONFLICT(key) DO NOTHING");
    });
}
