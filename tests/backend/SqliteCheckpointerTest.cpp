/*
 * Writes fifty rows through one connection whose automatic checkpoints are off, then nudges a
 * separate checkpointer and polls the size of the database file until the rows show up in it. The
 * writer's connection stays open throughout, so the growth can't come from the log being folded in
 * when it closes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../TempFolder.h"
#include "backend/BackendDatabase.h"
#include "backend/SqliteCheckpointer.h"

namespace {

TEST(SqliteCheckpointerTest, CopiesTheLogIntoTheDatabaseWhileTheWriterGoesOn) {
    TempFolder folder(std::filesystem::temp_directory_path(), "brasshold-checkpointer");
    const std::filesystem::path file = BackendDatabase::FileIn(folder.Path());
    BackendDatabase db(file);
    db.OnWalCommit([](int) {});  // no automatic checkpoints: only the checkpointer copies the log
    // Opened on a file that has seen no write since: its connection has read nothing yet.
    SqliteCheckpointer checkpointer(file, std::chrono::milliseconds(10));
    const auto before = std::filesystem::file_size(file);
    for (int i = 0; i < 50; ++i) {
        BackendDatabase::WriteTransaction tx(db);
        db.Prepare("INSERT INTO meta(key, value) VALUES(?1, ?2)")
            .Bind(1, "key " + std::to_string(i))
            .Bind(2, std::string(2000, 'v'))
            .Run();
        tx.Commit();
    }
    checkpointer.Nudge();
    // The values alone take 50 * 2000 = 100000 bytes. Keys and page overhead come on top, hence
    // the strict comparison below.
    const auto copied = before + 50 * 2000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(file) <= copied && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(std::filesystem::file_size(file), copied) << "the rows reached the database file";
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal")) << "the writer's connection is still open";
}

}  // namespace
