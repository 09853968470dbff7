#include <gtest/gtest.h>

#include <chrono>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../TempFolder.h"
#include "engine/AtomicFile.h"
#include "engine/SettingsStore.h"
#include "../TestFiles.h"

using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

void Spit(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

struct SettingsStoreTest : ::testing::Test {
    TempFolder dir;
    fs::path file = dir / "settings.json";
};

TEST_F(SettingsStoreTest, ValuesSurviveARestartWithTheirTypes) {
    {
        SettingsStore s(file);
        EXPECT_TRUE(s.SetInt("BGM_Mute", 1));
        EXPECT_TRUE(s.SetFloat("BMG_Volume", 0.3f));
        EXPECT_TRUE(s.SetString("STAGE_CLEAR", "1:3,2:1,"));
        EXPECT_TRUE(s.SetString("Nick", "브라스홀드"));
        EXPECT_TRUE(s.SetInt("Min", -2147483647 - 1));
    }
    SettingsStore again(file);
    EXPECT_TRUE(again.LastError().empty()) << again.LastError();
    EXPECT_EQ(again.GetInt("BGM_Mute", 0), 1);
    EXPECT_EQ(again.GetFloat("BMG_Volume", 1.0f), 0.3f);  // exact round trip, not "close"
    EXPECT_EQ(again.GetString("STAGE_CLEAR"), "1:3,2:1,");
    EXPECT_EQ(again.GetString("Nick"), "브라스홀드");
    EXPECT_EQ(again.GetInt("Min"), -2147483647 - 1);
    // A key read as another type than it holds gives the default, as the key is not "that" value.
    EXPECT_EQ(again.GetFloat("BGM_Mute", 7.5f), 7.5f);
    EXPECT_EQ(again.GetString("BMG_Volume", "d"), "d");
    EXPECT_TRUE(again.Has("BGM_Mute"));
}

TEST_F(SettingsStoreTest, AbsentKeysGiveTheDefaultAndAreNotCreated) {
    SettingsStore s(file);
    EXPECT_FALSE(s.Has("Contrast"));
    EXPECT_EQ(s.GetFloat("Contrast", 1.0f), 1.0f);
    EXPECT_EQ(s.GetInt("Tutorial", 0), 0);
    EXPECT_EQ(s.GetString("Language", "x"), "x");
    EXPECT_FALSE(s.Has("Contrast"));
    EXPECT_FALSE(fs::exists(file));  // reading writes nothing
}

TEST_F(SettingsStoreTest, SettingAnotherTypeReplacesTheKey) {
    SettingsStore s(file);
    s.SetInt("GraphicMode", 1);
    s.SetString("GraphicMode", "base");
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("GraphicMode", -1), -1);
    EXPECT_EQ(again.GetString("GraphicMode"), "base");
}

TEST_F(SettingsStoreTest, DeleteAndDeleteAllArePersisted) {
    {
        SettingsStore s(file);
        s.SetInt("a", 1);
        s.SetInt("b", 2);
        s.SetFloat("c", 3.0f);
        EXPECT_TRUE(s.Delete("a"));
        EXPECT_TRUE(s.Delete("never-there"));
    }
    {
        SettingsStore s(file);
        EXPECT_FALSE(s.Has("a"));
        EXPECT_EQ(s.GetInt("b"), 2);
        EXPECT_TRUE(s.DeleteAll());
        EXPECT_FALSE(s.Has("b"));
    }
    SettingsStore s(file);
    EXPECT_FALSE(s.Has("b"));
    EXPECT_FALSE(s.Has("c"));
    EXPECT_TRUE(s.LastError().empty());
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A crash mid-write leaves a temporary file beside the real one; it must never be taken for it.
TEST_F(SettingsStoreTest, AnInterruptedWriteLeavesTheOldFileIntact) {
    {
        SettingsStore s(file);
        s.SetInt("BGM_Mute", 1);
        s.SetFloat("BMG_Volume", 0.5f);
    }
    const std::string before = FileBytes(file);
    Spit(dir / "settings.json.tmp-Ab12Cd", "{\"version\":1,\"ints\":{\"BGM_Mu");  // cut off mid-write
    Spit(dir / "settings.json.tmp-Ef34Gh", "");                                     // cut off before any byte
    const std::vector<std::string> leftovers = FilesIn(dir.Path());
    {
        SettingsStore s(file);
        EXPECT_TRUE(s.LastError().empty()) << s.LastError();
        EXPECT_EQ(s.GetInt("BGM_Mute"), 1);
        EXPECT_EQ(s.GetFloat("BMG_Volume"), 0.5f);
        EXPECT_EQ(FileBytes(file), before);
        // Later writes go through temporary files of their own and leave none behind.
        EXPECT_TRUE(s.SetInt("Tutorial", 1));
        EXPECT_TRUE(s.SetInt("Tutorial", 2));
    }
    EXPECT_EQ(FilesIn(dir.Path()), leftovers);
    SettingsStore s(file);
    EXPECT_EQ(s.GetInt("BGM_Mute"), 1);
    EXPECT_EQ(s.GetInt("Tutorial"), 2);
}

TEST_F(SettingsStoreTest, StaleLeftoversOfInterruptedWritesGoAtTheNextWriteAndTheFileIsTheOwnersOnly) {
    const fs::path stale = dir / "settings.json.tmp-Ab12Cd", fresh = dir / "settings.json.tmp-Ef34Gh",
                   other = dir / "credentials.json.tmp-Ij56Kl";
    for (const fs::path& p : {stale, fresh, other}) Spit(p, "{\"version\":1,\"ints\":{\"BGM_Mu");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    fs::last_write_time(stale, old);
    fs::last_write_time(other, old);
    SettingsStore s(file);
    ASSERT_TRUE(s.SetInt("BGM_Mute", 1));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh)) << "may be another program's write in flight";
    EXPECT_TRUE(fs::exists(other)) << "another file's leftovers wait for that file's next write";
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// Two writers on one file (two processes of one user) never clash over a temporary file, and a
// reader only ever sees a whole file.
TEST_F(SettingsStoreTest, ConcurrentWritersAlwaysLeaveAWholeFile) {
    { SettingsStore(file).SetInt("start", 1); }
    std::atomic<int> failures{0}, damaged{0};
    auto writer = [&](const char* key) {
        SettingsStore s(file);
        for (int i = 0; i < 200; ++i)
            if (!s.SetInt(key, i)) failures++;
    };
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            std::string error;
            std::optional<std::string> text = engine::AtomicFile::Read(file, false, error);
            if (!text || text->empty() || text->back() != '\n') damaged++;
        }
    });
    std::thread a(writer, "a"), b(writer, "b");
    a.join();
    b.join();
    done = true;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(SettingsStore(file).GetInt("start"), 1);
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideReportedAndNotReused) {
    const std::vector<std::string> damaged = {
        "{\"version\":1,\"ints\":{\"a\":1",                         // truncated
        "[1,2,3]",                                                    // not an object
        "{\"version\":1,\"ints\":{\"a\":\"one\"}}",                  // wrong type
        "{\"version\":1,\"ints\":{\"a\":4294967296}}",               // does not fit an int
        "{\"version\":1,\"floats\":{\"a\":1e300}}",                  // does not fit a float
        "{\"version\":1,\"ints\":{\"a\":1},\"strings\":{\"a\":\"x\"}}",  // one key twice
        "{\"version\":9,\"ints\":{}}",                               // a format we do not know
        "",                                                           // empty
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        TempFolder d;
        const fs::path f = d / "settings.json";
        Spit(f, text);
        SettingsStore s(f);
        EXPECT_FALSE(s.LastError().empty());
        EXPECT_FALSE(s.Has("a"));
        ASSERT_TRUE(fs::exists(f.string() + ".corrupt"));
        EXPECT_EQ(FileBytes(f.string() + ".corrupt"), text);
        // Starting over works, and the damaged copy survives it.
        EXPECT_TRUE(s.SetInt("b", 2));
        EXPECT_EQ(SettingsStore(f).GetInt("b"), 2);
        EXPECT_EQ(FileBytes(f.string() + ".corrupt"), text);
    }
}

TEST_F(SettingsStoreTest, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    Spit(file, "first");
    { SettingsStore s(file); }
    Spit(file, "second");
    { SettingsStore s(file); }
    EXPECT_EQ(FileBytes(file.string() + ".corrupt"), "first");
    EXPECT_EQ(FileBytes(file.string() + ".corrupt.1"), "second");
}

TEST_F(SettingsStoreTest, RefusedValuesChangeNothing) {
    SettingsStore s(file);
    s.SetFloat("Contrast", 0.7f);
    s.SetString("Name", "ok");
    EXPECT_FALSE(s.SetFloat("Contrast", std::nanf("")));
    EXPECT_FALSE(s.SetFloat("Contrast", INFINITY));
    EXPECT_FALSE(s.SetString("Name", std::string("\xff\xfe", 2)));
    EXPECT_FALSE(s.LastError().empty());
    SettingsStore again(file);
    EXPECT_EQ(again.GetFloat("Contrast"), 0.7f);
    EXPECT_EQ(again.GetString("Name"), "ok");
}

TEST_F(SettingsStoreTest, AFailedWriteIsReportedAndSaveRetriesIt) {
    const fs::path blocker = dir / "data";
    Spit(blocker, "a file where the data folder should be");
    const fs::path f = blocker / "settings.json";
    SettingsStore s(f);
    EXPECT_FALSE(s.SetInt("Tutorial", 1));
    EXPECT_FALSE(s.LastError().empty());
    EXPECT_EQ(s.GetInt("Tutorial"), 1);  // the game keeps running with it
    EXPECT_FALSE(s.Save());
    fs::remove(blocker);
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(SettingsStore(f).GetInt("Tutorial"), 1);
}

TEST_F(SettingsStoreTest, AMissingDataFolderIsCreatedPrivate) {
    const fs::path f = dir / "a" / "b" / "settings.json";
    SettingsStore s(f);
    ASSERT_TRUE(s.SetInt("x", 1));
    EXPECT_EQ(fs::status(dir / "a" / "b").permissions() & fs::perms::all, fs::perms::owner_all);
}

}  // namespace
