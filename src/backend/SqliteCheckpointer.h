#pragma once
// Moves a WAL database's checkpoints off the writing connection: a thread of its own, on its own
// connection, copies the log into the database file about once a second, or sooner when nudged,
// without blocking writers, so the disk flush of a checkpoint never lands inside a request or a save.
// The writing connection nudges it in place of its own automatic checkpoints.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(std::filesystem::path file,
                                std::chrono::milliseconds interval = std::chrono::milliseconds(1000));
    ~SqliteCheckpointer();

    // A checkpoint as soon as the thread can: the log has grown long.
    void Nudge();

private:
    void Run();

    std::filesystem::path file_;
    std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool due_ = false;
    std::thread thread_;
};
