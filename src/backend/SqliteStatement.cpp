/*
 * Wraps one prepared statement through its cycle: bind parameters, step through rows, read
 * columns. Bind returns the handle, so calls chain, and a failed bind or step throws with the
 * connection's error. Columns are valid to read only after Step has returned true.
 */
#include "backend/SqliteStatement.h"

#include <sqlite3.h>

#include "backend/BackendDatabase.h"

// The handle is null after a move, and then the new owner does the cleanup. A reset alone keeps
// the old bindings, so they are cleared separately.
SqliteStatement::~SqliteStatement() {
    if (!stmt_) return;
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::Check(int rc) const {
    if (rc != SQLITE_OK) BackendDatabase::Throw(sqlite3_db_handle(stmt_), rc);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the caller's text may go away before
    // Step.
    Check(sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number) {
    Check(sqlite3_bind_int64(stmt_, index, number));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double number) {
    Check(sqlite3_bind_double(stmt_, index, number));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::span<const unsigned char> blob) {
    Check(sqlite3_bind_blob64(stmt_, index, blob.data(), blob.size(), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::Step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    BackendDatabase::Throw(sqlite3_db_handle(stmt_), rc);
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // The length is asked for after the text, since fetching the text may convert the value and
    // change its size. NULL reads as an empty string.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::vector<unsigned char> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    // SQLite hands out a null pointer for NULL and for a zero-length blob alike; use IsNull to
    // tell them apart.
    return data ? std::vector<unsigned char>(data, data + sqlite3_column_bytes(stmt_, column))
                : std::vector<unsigned char>();
}
