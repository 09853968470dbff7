#pragma once
// A prepared SQLite statement lent out by BackendDatabase: parameters are bound, never spliced.
// Destroying the handle resets the statement, so no read stays open between calls.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    SqliteStatement(SqliteStatement&& other) noexcept : stmt_(other.stmt_) { other.stmt_ = nullptr; }
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters count from 1, as in SQL.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, std::int64_t number);
    SqliteStatement& Bind(int index, double number);
    SqliteStatement& Bind(int index, std::span<const unsigned char> blob);

    // True while a row is ready; false when done. Throws BackendError on failure.
    bool Step();
    // Steps a statement that returns no rows.
    void Run();

    // Columns count from 0.
    bool IsNull(int column) const;
    std::string Text(int column) const;
    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::vector<unsigned char> Blob(int column) const;

private:
    void Check(int rc) const;
    sqlite3_stmt* stmt_;
};
