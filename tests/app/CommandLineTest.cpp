// The brasshold executable as an operator or a script meets it: usage errors exit 2 and say what
// is wrong; a run on damaged data exits non-zero with the reason.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../ShellWord.h"
#include "../TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A code of -1 means that the program gave no exit code: the pipe could not be opened or a signal
// ended the process.
struct Exit {
    int code = -1;
    std::string output;  // stdout and stderr
};

// Quoting each argument keeps an empty one as a word of its own, which the cases with an empty
// --data-dir rely on. popen reads only standard output, so 2>&1 brings the error text into the
// same pipe.
Exit Brasshold(const std::vector<std::string>& args) {
    std::string command = ShellQuoted(BRASSHOLD_BINARY);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    command += " 2>&1";
    Exit run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    // Reads to the end before pclose, so a long output can't leave the child blocked on a full
    // pipe. Appending by length keeps zero bytes too.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.output.append(buf, n);
    const int status = ::pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLineTest, UnknownOptionsEmptyValuesStrayWordsAndMissingChaptersAreUsageErrors) {
    TempFolder folder;
    const std::string dir = folder.Path().string();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"check-data", "--bogus"}, "unknown option --bogus"},
        {{"check-data", "stray"}, "unexpected word \"stray\""},
        {{"admin", "--data-dir", dir, "player", "list", "--bogus"}, "unknown option --bogus"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir needs a value"},
        {{"--headless", "--frames", "1", "--data-dir=", "--seed", "3"}, "--data-dir needs a value"},
        {{"--headless", "--frames", "1", "--data-dir", dir, "stray"}, "unexpected word \"stray\""},
        {{"simulate", "--chapter", "1", "--json=yes", "--data-dir", dir}, "--json takes no value"},
        {{"simulate", "--chapter", "6", "--data-dir", dir}, "the chapters are 1, 2, 3, 4, 5 and 999 (the event map)"},
        {{"battle", "--chapter", "6", "--data-dir", dir}, "1, 2, 3, 4, 5 and 999 (the event map)"},
    };
    // An empty value is tried in both spellings, "--data-dir" with an empty word and
    // "--data-dir="; the latter is followed by --seed 3, which must not be taken as the folder.
    for (const Case& c : cases) {
        Exit run = Brasshold(c.args);
        EXPECT_EQ(run.code, 2) << c.says << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::is_empty(folder.Path())) << "no usage error touched the data folder";
}

// The members are initialised in the order they are declared: dir is built from folder and db from
// dir, so they can't be reordered.
struct DamagedProfileTest : ::testing::Test {
    TempFolder folder;
    fs::path dir = folder.Path() / "profile";
    fs::path db = dir / "backend.sqlite3";

    Exit Headless() { return Brasshold({"--headless", "--frames", "60", "--data-dir", dir.string()}); }
    // Leaves a healthy profile for a test to damage. A failed ASSERT ends only this helper, not
    // the test that called it.
    void FirstStart() {
        Exit run = Headless();
        ASSERT_EQ(run.code, 0) << run.output;
        ASSERT_TRUE(fs::exists(db));
    }
};

TEST_F(DamagedProfileTest, ADatabaseThatIsNotOneStopsHeadlessAndSimulateWithTheBackendsStatusAndText) {
    // No run has made the profile folder yet, and opening a stream does not create missing
    // folders.
    fs::create_directories(dir);
    // 4096 bytes of 0x7f lack the header that every SQLite file starts with, and unlike an empty
    // file they can't pass for a new database. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before the program starts.
    std::ofstream(db, std::ios::binary) << std::string(4096, '\x7f');
    Exit headless = Headless();
    EXPECT_EQ(headless.code, 1) << headless.output;
    EXPECT_NE(headless.output.find("corrupt"), std::string::npos) << headless.output;
    EXPECT_NE(headless.output.find(": 500"), std::string::npos) << headless.output;

    Exit simulate = Brasshold({"simulate", "--chapter", "1", "--data-dir", dir.string()});
    EXPECT_EQ(simulate.code, 1) << simulate.output;
    EXPECT_NE(simulate.output.find("could not be signed in: "), std::string::npos) << simulate.output;
    EXPECT_NE(simulate.output.find("corrupt"), std::string::npos) << simulate.output;
}

TEST_F(DamagedProfileTest, AnEmptiedDatabaseOfAKnownAccountIsDamageNotAFirstStart) {
    FirstStart();
    // SQLite takes a file of zero bytes for a new database, so only the sign-in file left by the
    // first start can show that an account existed. The journals go too, since a leftover -wal
    // file may still hold pages of the old content.
    fs::resize_file(db, 0);
    for (const char* journal : {"-wal", "-shm"}) fs::remove(db.string() + journal);
    Exit run = Headless();
    EXPECT_EQ(run.code, 1) << run.output;
    EXPECT_NE(run.output.find("is empty"), std::string::npos) << run.output;
    // The refused run must not have written a new schema into the file.
    EXPECT_EQ(fs::file_size(db), 0u);
}

TEST_F(DamagedProfileTest, ALostOrDamagedSignInFileNeverMakesASecondAccount) {
    FirstStart();
    // An empty string stands for deleting the file, the other for JSON cut off in the middle. Both
    // rounds use the same profile, so the second one creates the file again with the broken text.
    for (const char* damage : {"", "{\"version\": 1, \"strings\": {\"LOCAL_ACC"}) {
        if (*damage)
            std::ofstream(dir / "credentials.json", std::ios::trunc) << damage;
        else
            fs::remove(dir / "credentials.json");
        Exit run = Headless();
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find("The saved game in " + dir.string()), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("credentials.json is missing or damaged"), std::string::npos) << run.output;

        // The account list is read from the database itself; one newline means one account, so a
        // silently created second one would make it two.
        Exit players = Brasshold({"admin", "--data-dir", dir.string(), "player", "list"});
        ASSERT_EQ(players.code, 0) << players.output;
        EXPECT_EQ(std::count(players.output.begin(), players.output.end(), '\n'), 1) << players.output;
    }
}

}  // namespace
