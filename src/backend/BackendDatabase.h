#pragma once
// The local back-end's SQLite file: opening (WAL, foreign keys, an integrity check after an
// unclean close), schema migrations, cached prepared statements and write transactions. Every failure is thrown as a
// BackendError with a status code the game's error path can show.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "backend/SqliteStatement.h"

struct sqlite3;
struct sqlite3_stmt;

class BackendDatabase {
public:
    struct Options {
        int busyTimeoutMs = 5000;  // how long a call waits for another program's write lock
        bool create = true;        // false: a missing file is an error
        bool emptyFileIsDamaged = false;  // an empty file is refused instead of made a new database
        int targetVersion = -1;    // schema version to migrate to; -1 the latest
        bool checkAtOpen = false;  // the quick check even when the file was closed cleanly
    };

    static std::filesystem::path FileIn(const std::filesystem::path& dataDir);
    // Whether the file is a database that holds an account, read on a connection of its own that
    // changes nothing; false when it is missing, empty or unreadable.
    static bool HoldsAccounts(const std::filesystem::path& file);

    BackendDatabase(const std::filesystem::path& file, Options options);
    explicit BackendDatabase(const std::filesystem::path& file) : BackendDatabase(file, Options{}) {}
    ~BackendDatabase();
    BackendDatabase(const BackendDatabase&) = delete;
    BackendDatabase& operator=(const BackendDatabase&) = delete;

    // The statement for `sql`, prepared once per connection. Valid until the next Prepare of the
    // same text, so one text is never stepped twice at once.
    SqliteStatement Prepare(std::string_view sql);
    // Runs statements without parameters (schema scripts).
    void Execute(const char* sql);
    int SchemaVersion();
    // SQLite's full integrity check: the problems found, none for a sound file. Slow on a long
    // history; for operators (admin db check), not for start-up.
    std::vector<std::string> IntegrityProblems();
    // The quick check ran at open: asked for, or the last program to use the file did not close
    // it (its write-ahead log was left behind).
    bool CheckedAtOpen() const { return checkedAtOpen_; }
    const std::filesystem::path& File() const { return file_; }
    // Called after each commit with the pages in the write-ahead log; it replaces the automatic
    // checkpoints, so the listener decides when the log is copied back (CheckpointNow, or another
    // connection).
    void OnWalCommit(std::function<void(int pages)> listener);
    // A passive checkpoint on this connection: copies what no reader still needs, never waits.
    void CheckpointNow();

    // BEGIN IMMEDIATE on construction; rolls back unless Commit() ran.
    class WriteTransaction {
    public:
        explicit WriteTransaction(BackendDatabase& db);
        ~WriteTransaction();
        WriteTransaction(const WriteTransaction&) = delete;
        WriteTransaction& operator=(const WriteTransaction&) = delete;
        void Commit();

    private:
        BackendDatabase& db_;
        bool done_ = false;
    };

    // Turns an SQLite result code into a BackendError.
    [[noreturn]] static void Throw(sqlite3* db, int rc);

private:
    // A new file gets mode 0600 (it holds password hashes; SQLite gives its journals the same mode),
    // in a folder created 0700 when missing; an existing file is made owner-only.
    static void PrepareFile(const std::filesystem::path& file, const Options& options);
    void Configure(const Options& options);
    void CheckIntegrity();

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    bool checkedAtOpen_ = false;
    std::function<void(int)> walListener_;
};
