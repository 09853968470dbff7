#include "backend/SqliteCheckpointer.h"

#include <chrono>

#include <sqlite3.h>

SqliteCheckpointer::SqliteCheckpointer(std::filesystem::path file)
    : file_(std::move(file)), thread_([this] { Run(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    stop_ = true;
    thread_.join();
}

void SqliteCheckpointer::Run() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_busy_timeout(db, 100);
    int ticks = 0;
    while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (++ticks % 20 != 0 && !stop_) continue;
        // Passive: copies what no reader still needs and never waits for the writers.
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_close_v2(db);
}
