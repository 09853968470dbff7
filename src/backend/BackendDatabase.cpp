#include "backend/BackendDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/AtomicFile.h"
#include "backend/BackendError.h"
#include "backend/BackendSchema.h"

namespace fs = std::filesystem;

fs::path BackendDatabase::FileIn(const fs::path& dataDir) {
    return dataDir / "backend.sqlite3";
}

void BackendDatabase::Throw(sqlite3* db, int rc) {
    std::string detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw BackendError("503", "Database is locked by another program, try again");
        case SQLITE_READONLY:
        case SQLITE_PERM:
            throw BackendError("500", "Database is read-only: " + detail);
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            throw BackendError("500", "Database is corrupt: " + detail);
        case SQLITE_FULL:
            throw BackendError("500", "Disk is full: " + detail);
        case SQLITE_CANTOPEN:
            throw BackendError("500", "Database cannot be opened: " + detail);
        default:
            throw BackendError("500", "Database error: " + detail);
    }
}

bool BackendDatabase::HoldsAccounts(const fs::path& file) {
    sqlite3* db = nullptr;
    bool found = false;
    // Read-write without create: a missing file stays missing, and a write-ahead log can be read.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, Options{}.busyTimeoutMs);
        sqlite3_stmt* any = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM players LIMIT 1", -1, &any, nullptr) == SQLITE_OK)
            found = sqlite3_step(any) == SQLITE_ROW;
        sqlite3_finalize(any);
    }
    sqlite3_close_v2(db);
    return found;
}

void BackendDatabase::PrepareFile(const fs::path& file, const Options& options) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && st.st_size == 0 && options.emptyFileIsDamaged)
            throw BackendError("500", "Database file " + file.string() +
                                          " is empty though this data folder names an account in it; the file "
                                          "is damaged and is left as it is");
        // Best effort: a file of another user keeps its mode and is opened (or refused) as it is.
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(file.c_str(), st.st_mode & 0700);
        return;
    }
    if (!options.create) return;
    // The service may open before anything else has written to a new data folder.
    std::string error;
    if (file.has_parent_path() && !engine::AtomicFile::EnsureFolder(file.parent_path(), error))
        throw BackendError("500", "Cannot create the back-end database's folder: " + error);
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

BackendDatabase::BackendDatabase(const fs::path& file, Options options) : file_(file) {
    PrepareFile(file, options);
    // The last connection to close folds the write-ahead log back and removes it; one left behind
    // means a program stopped without closing (or one is using the file now).
    std::error_code ec;
    checkedAtOpen_ = options.checkAtOpen || fs::exists(fs::path(file.string() + "-wal"), ec);
    int flags = SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw BackendError("500", "Cannot open the back-end database " + file.string() + ": " + detail);
    }
    try {
        Configure(options);
        BackendSchema::Migrate(*this, options.targetVersion < 0 ? BackendSchema::kLatestVersion
                                                                : options.targetVersion);
    } catch (const BackendError& e) {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        statements_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw BackendError(e.StatusCode(), file.string() + ": " + e.what());
    }
}

BackendDatabase::~BackendDatabase() {
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

void BackendDatabase::Configure(const Options& options) {
    sqlite3_busy_timeout(db_, options.busyTimeoutMs);
    sqlite3_extended_result_codes(db_, 1);
    // After an unclean close a damaged file is reported at start-up, before any write can make it
    // worse. A clean close leaves nothing to check at every start, whose cost grows with the history.
    if (checkedAtOpen_) CheckIntegrity();
    // Read-only files keep their journal mode; their writes fail later with a clear answer.
    int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY) Throw(db_, rc);
    // WAL with NORMAL keeps every committed save through a crash of the game; only a power cut can
    // drop the newest commits, never corrupt older ones.
    Execute("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
}

void BackendDatabase::OnWalCommit(std::function<void(int pages)> listener) {
    walListener_ = std::move(listener);
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            auto& listener = static_cast<BackendDatabase*>(self)->walListener_;
            if (listener) listener(pages);
            return SQLITE_OK;
        },
        this);
}

void BackendDatabase::CheckpointNow() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void BackendDatabase::CheckIntegrity() {
    SqliteStatement check = Prepare("PRAGMA quick_check");
    std::string first;
    if (check.Step()) first = check.Text(0);
    if (first != "ok") throw BackendError("500", "Database is corrupt: " + first);
}

SqliteStatement BackendDatabase::Prepare(std::string_view sql) {
    std::string key(sql);
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, nullptr);
        if (rc != SQLITE_OK) Throw(db_, rc);
        it = statements_.emplace(std::move(key), stmt).first;
    } else {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
    }
    return SqliteStatement(it->second);
}

void BackendDatabase::Execute(const char* sql) {
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Throw(db_, rc);
}

std::vector<std::string> BackendDatabase::IntegrityProblems() {
    SqliteStatement check = Prepare("PRAGMA integrity_check");
    std::vector<std::string> problems;
    while (check.Step()) {
        std::string line = check.Text(0);
        if (line != "ok") problems.push_back(std::move(line));
    }
    return problems;
}

int BackendDatabase::SchemaVersion() {
    SqliteStatement version = Prepare("PRAGMA user_version");
    return version.Step() ? static_cast<int>(version.Int(0)) : 0;
}

BackendDatabase::WriteTransaction::WriteTransaction(BackendDatabase& db) : db_(db) {
    db_.Prepare("BEGIN IMMEDIATE").Run();
}

BackendDatabase::WriteTransaction::~WriteTransaction() {
    if (done_) return;
    // Nothing of a failed write stays behind; a failed rollback leaves SQLite's own recovery.
    sqlite3_exec(db_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void BackendDatabase::WriteTransaction::Commit() {
    db_.Prepare("COMMIT").Run();
    done_ = true;
}
