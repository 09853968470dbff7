#pragma once
// Moves a WAL database's checkpoints off the serving connection: a thread of its own, on its own
// connection, copies the log into the database file about once a second without blocking writers,
// so the disk flush of a checkpoint never lands inside a request. The serving connection turns its
// automatic checkpoints off while this runs.
#include <atomic>
#include <filesystem>
#include <thread>

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(std::filesystem::path file);
    ~SqliteCheckpointer();

private:
    void Run();

    std::filesystem::path file_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
