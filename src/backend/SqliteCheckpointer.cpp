#include "backend/SqliteCheckpointer.h"

#include <sqlite3.h>

namespace {

// Passive: copies what no reader still needs and never waits for the writers. A connection opens
// the write-ahead log only in its first read; until then a checkpoint call finds no log and does
// nothing, so a read comes first.
void Checkpoint(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file, std::chrono::milliseconds interval)
    : file_(std::move(file)), interval_(interval), thread_([this] { Run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::Nudge() {
    {
        std::lock_guard lock(mutex_);
        if (due_) return;
        due_ = true;
    }
    wake_.notify_one();
}

void SqliteCheckpointer::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_busy_timeout(db, 100);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, interval_, [this] { return stop_ || due_; });
        if (stop_) break;
        due_ = false;
        lock.unlock();
        Checkpoint(db);
        lock.lock();
    }
    lock.unlock();
    Checkpoint(db);
    sqlite3_close_v2(db);
}
