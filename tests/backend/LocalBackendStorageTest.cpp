/*
 * Checks how LocalBackend treats its SQLite file on disk when the file is damaged, empty, of
 * another schema version, locked, write-protected or left behind by a killed process. The tests
 * prepare the file directly, through raw bytes, chmod or a second BackendDatabase, and then judge
 * the backend by the results it answers. Where a clean close matters, the connection lives in an
 * inner block, so that its destructor has run before the file is inspected, altered or opened
 * again. The refusal cases share one helper that compares the file byte for byte around the
 * attempt.
 */
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "LocalBackendFixture.h"
#include "backend/BackendSchema.h"
#include "backend/PasswordHasher.h"
#include "../TestFiles.h"

namespace {

using LocalBackendStorageTest = LocalBackendFixture;

// Replaces the whole content, so an empty string leaves a file of zero bytes. The temporary stream
// is flushed and closed at the end of the statement, and the next reader sees all the bytes.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Asks over a connection of its own, so it can be called while a backend still has the file open.
// A statement without a result row gives an empty string.
std::string Pragma(const std::filesystem::path& file, const char* sql) {
    BackendDatabase db(file);
    SqliteStatement s = db.Prepare(sql);
    return s.Step() ? s.Text(0) : "";
}

// The bytes are read before the backend exists, because opening the file is the step that could
// alter it. Only the main file is compared, not a -wal or -shm file beside it.
void ExpectRefusedWithoutDamage(LocalBackendFixture& f, const std::string& expectedWords) {
    std::string before = FileBytes(f.DbFile());
    LocalBackend b(f.dispatcher, f.DbFile(), LocalBackendFixture::FastOptions());
    BackendResult init = b.Initialize();
    EXPECT_FALSE(init.IsSuccess());
    EXPECT_FALSE(b.IsInitialized());
    EXPECT_NE(init.Message().find(expectedWords), std::string::npos) << init.Message();

    // After a failed Initialize the object must still answer its calls. The sign-up has to repeat
    // the reason, and it must not start a new database over the damaged one.
    BackendResult signUp = f.SignUp(b, "after-damage");
    EXPECT_FALSE(signUp.IsSuccess());
    EXPECT_FALSE(signUp.StatusCode().empty());
    EXPECT_NE(signUp.Message().find(expectedWords), std::string::npos) << signUp.Message();
    EXPECT_FALSE(f.Read(b, "basedata").IsSuccess());
    EXPECT_EQ(FileBytes(f.DbFile()), before) << "the damaged file is left as it was for recovery";
}

TEST_F(LocalBackendStorageTest, AFileThatIsNotADatabaseIsReportedAndKept) {
    // A SQLite database begins with a fixed header text. These bytes lack it, so SQLite rejects
    // the file as soon as it reads it.
    WriteBytes(DbFile(), std::string(8192, 'x'));
    ExpectRefusedWithoutDamage(*this, "corrupt");
}

TEST_F(LocalBackendStorageTest, AnEmptyFileIsANewDatabaseUnlessAnAccountIsExpectedInIt) {
    WriteBytes(DbFile(), "");
    LocalBackendOptions expecting = FastOptions();
    // SQLite itself takes a file of zero bytes for a new database. Without this option, a file
    // that lost its content would look like a first start.
    expecting.emptyFileIsDamaged = true;
    {
        LocalBackend b(dispatcher, DbFile(), expecting);
        BackendResult init = b.Initialize();
        EXPECT_FALSE(init.IsSuccess());
        EXPECT_EQ(init.StatusCode(), "500");
        EXPECT_NE(init.Message().find("is empty"), std::string::npos) << init.Message();
    }
    EXPECT_EQ(std::filesystem::file_size(DbFile()), 0u) << "left as it was";
    // The same zero-byte file now has to become a working database, so the refusal above must not
    // have left anything in the way.
    auto fresh = Open();
    EXPECT_TRUE(SignUp(*fresh, "first").IsSuccess());
}

TEST_F(LocalBackendStorageTest, TheDatabaseAndItsJournalsAreTheOwnersOnly) {
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "private").IsSuccess());
        ASSERT_TRUE(Insert(*b, "basedata", BackendParam().Add("data", "x")).IsSuccess());
        // In WAL mode the -wal and -shm files lie beside the database while a connection is open,
        // and the log holds saved rows too. The check therefore runs before the block closes the
        // backend.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat st {};
            const std::string file = DbFile().string() + suffix;
            ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
            // The mask 0777 drops the file type bits that stat reports in the same field, leaving
            // only the permissions.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        }
    }
    ::chmod(DbFile().c_str(), 0644);  // a file of an older build
    // The mode is not only a matter of creation: opening an existing file has to narrow 0644 to
    // 0600.
    auto again = Open();
    struct stat st {};
    ASSERT_EQ(::stat(DbFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LocalBackendStorageTest, ADamagedPageIsFoundAtStartUpAfterAnUncleanClose) {
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "victim").IsSuccess());
        // 200 rows of 300 characters, 60,000 in all, are written so that the file reaches past the
        // pages overwritten below.
        for (int i = 0; i < 200; ++i) Insert(*b, "basedata", BackendParam().Add("data", std::string(300, 'a' + i % 26)));
    }
    EXPECT_FALSE(std::filesystem::exists(DbFile().string() + "-wal")) << "a clean close removes the log";
    std::string bytes = FileBytes(DbFile());
    // This also guards the loop below, which writes up to byte 20,479 and would run past the end
    // of a shorter string.
    ASSERT_GT(bytes.size(), 5u * 4096) << "closing folded the journal into the file";
    // With 4096-byte pages this spoils the fourth and fifth page. The first page with the file
    // header stays whole, so the file still looks like a database and only a check of its pages
    // finds the damage.
    for (std::size_t i = 3 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(DbFile(), bytes);
    // What a program killed mid-run leaves behind: its write-ahead log.
    WriteBytes(DbFile().string() + "-wal", "");
    ExpectRefusedWithoutDamage(*this, "corrupt");
}

// Each one-line block closes its connection at its brace, so the second block meets a file that
// exists and was closed cleanly. The blocks depend on this order.
TEST_F(LocalBackendStorageTest, TheIntegrityCheckRunsAtOpenOnlyAfterAnUncleanCloseOrWhenAskedFor) {
    { BackendDatabase db(DbFile()); EXPECT_FALSE(db.CheckedAtOpen()) << "a new file"; }
    { BackendDatabase db(DbFile()); EXPECT_FALSE(db.CheckedAtOpen()) << "closed cleanly"; }
    BackendDatabase::Options always;
    always.checkAtOpen = true;
    { BackendDatabase db(DbFile(), always); EXPECT_TRUE(db.CheckedAtOpen()); }
    {
        // This connection stays open after a write, so its -wal file is there when the second one
        // opens. That looks the same as an unclean close although the data is whole: the check
        // runs and finds no problem.
        BackendDatabase running(DbFile());
        running.Execute("CREATE TABLE IF NOT EXISTS probe (x INTEGER)");
        BackendDatabase second(DbFile());  // another program, or the next start after a crash
        EXPECT_TRUE(second.CheckedAtOpen());
        EXPECT_TRUE(second.IntegrityProblems().empty());
    }
}

// SQLite keeps user_version in the file header. The block closes the database first, so the number
// is in the main file before the helper reads its bytes.
TEST_F(LocalBackendStorageTest, AFileFromANewerBuildIsRefused) {
    { BackendDatabase db(DbFile()); db.Execute("PRAGMA user_version=99"); }
    ExpectRefusedWithoutDamage(*this, "newer version");
}

TEST_F(LocalBackendStorageTest, AnOlderSchemaIsMigratedWithItsData) {
    PasswordHasher hasher(1000);
    {
        // Stopping at version 1 builds the old layout through the real schema steps, so the rows
        // below go into the tables an old file would have.
        BackendDatabase::Options v1;
        v1.targetVersion = 1;
        BackendDatabase db(DbFile(), v1);
        ASSERT_EQ(db.SchemaVersion(), 1);
        PasswordHasher::Hash h = hasher.Make("old-pw");
        // Salt, digest and round count are stored together, because the digest can only be derived
        // again with all three.
        db.Prepare("INSERT INTO players(in_date, kind, custom_id, password_salt, password_hash, password_iterations, "
                   "created_at) VALUES('2020-01-01T00:00:00.000Z', 'custom', 'oldtimer', ?1, ?2, ?3, "
                   "'2020-01-01T00:00:00.000Z')")
            .Bind(1, h.salt)
            .Bind(2, h.digest)
            .Bind(3, std::int64_t{h.iterations})
            .Run();
        // The player_id 1 relies on the account above being the first row of a new table. The
        // column values carry a type tag, S for text and N for a number.
        db.Execute("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) VALUES(1, 'bestscore', "
                   "'2020-01-02T00:00:00.000Z', '2020-01-02T00:00:00.000Z', "
                   "'{\"extranickname\":{\"S\":\"Old;1\"},\"wavescore\":{\"N\":700000042}}');"
                   "INSERT INTO notices(title, content, in_date) VALUES('AOS_VERSION', '1.01', "
                   "'2020-01-03T00:00:00.000Z');");
    }
    auto b = Open();
    EXPECT_EQ(Pragma(DbFile(), "PRAGMA user_version"), std::to_string(BackendSchema::kLatestVersion));
    BackendResult login = Login(*b, "oldtimer", "old-pw");
    ASSERT_TRUE(login.IsSuccess()) << login.Message();
    EXPECT_EQ(login.GetInDate(), "2020-01-01T00:00:00.000Z");
    BackendResult row = Read(*b, "bestscore");
    ASSERT_EQ(row.Rows().size(), 1u);
    EXPECT_EQ(row.Rows()[0].Number("wavescore"), 700000042.0);
    // The ranking tables came with the upgrade.
    BackendResult pushed = Call([&](BackendCallback cb) {
        b->UpdateRankingScore("r", "bestscore", row.GetInDate(), "wavescore", BackendParam(), std::move(cb));
    });
    EXPECT_TRUE(pushed.IsSuccess()) << pushed.Message();
    EXPECT_EQ(TextOf(Call([&](BackendCallback cb) { b->GetNoticeList(10, std::move(cb)); }), "content"), "1.01");
    EXPECT_EQ(Pragma(DbFile(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LocalBackendStorageTest, ALockedDatabaseAnswersAFailureAndRecovers) {
    auto b = Open();
    ASSERT_TRUE(SignUp(*b, "patient").IsSuccess());
    ASSERT_TRUE(Insert(*b, "basedata", BackendParam().Add("data", "before")).IsSuccess());
    {
        // BEGIN IMMEDIATE takes the write lock at once without changing a row, so the insert below
        // meets a locked database until the ROLLBACK.
        BackendDatabase other(DbFile());
        other.Execute("BEGIN IMMEDIATE");
        BackendResult blocked = Insert(*b, "basedata", BackendParam().Add("data", "during"));
        EXPECT_FALSE(blocked.IsSuccess());
        EXPECT_EQ(blocked.StatusCode(), "503");
        EXPECT_NE(blocked.Message().find("locked"), std::string::npos) << blocked.Message();
        // In WAL mode a reader works from the last committed state and does not wait for the
        // writer.
        EXPECT_EQ(TextOf(Read(*b, "basedata"), "data"), "before") << "reads go on while another program writes";
        other.Execute("ROLLBACK");
    }
    ASSERT_TRUE(Insert(*b, "basedata", BackendParam().Add("data", "after")).IsSuccess());
    BackendResult rows = Read(*b, "basedata", 10);
    ASSERT_EQ(rows.Rows().size(), 2u) << "the refused write left nothing behind";
    EXPECT_EQ(TextOf(rows, "data"), "after");
}

TEST_F(LocalBackendStorageTest, AReadOnlyDatabaseAnswersFailures) {
    if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "reader").IsSuccess());
    }
    ::chmod(DbFile().c_str(), 0444);
    ::chmod(folder.Path().c_str(), 0555);
    {
        // With the file at 0444 and its folder at 0555, neither the database nor a new journal
        // beside it can be written. Whether Initialize already fails is left open; the sign-up has
        // to fail either way.
        LocalBackend b(dispatcher, DbFile(), FastOptions());
        BackendResult init = b.Initialize();
        BackendResult signUp = SignUp(b, "writer");
        // These are EXPECT checks, so a failing one still reaches the chmod calls below. Without
        // write permission on the folder, its files could not be deleted afterwards.
        EXPECT_FALSE(signUp.IsSuccess()) << "initialised: " << init.IsSuccess();
        EXPECT_FALSE(signUp.StatusCode().empty());
    }
    ::chmod(folder.Path().c_str(), 0755);
    ::chmod(DbFile().c_str(), 0644);
}

TEST_F(LocalBackendStorageTest, TheFileIsAWalDatabaseThatPassesItsIntegrityCheck) {
    auto b = Open();
    ASSERT_TRUE(SignUp(*b, "checker").IsSuccess());
    ASSERT_TRUE(Insert(*b, "basedata", BackendParam().Add("data", "x")).IsSuccess());
    // WAL mode is stored in the file itself, so a second connection reports it too.
    EXPECT_EQ(Pragma(DbFile(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Pragma(DbFile(), "PRAGMA integrity_check"), "ok");
}

TEST_F(LocalBackendStorageTest, TheLogIsFoldedBackWhileTheGameRunsNotOnlyAtItsClose) {
    // Checkpoints run off the saving thread; the log must still stay bounded while saves go on.
    // Unchecked, these saves would grow it past 60 MB.
    auto b = Open();
    ASSERT_TRUE(SignUp(*b, "long-session").IsSuccess());
    const std::string record(1000, 'r');
    // 2000 batches of three rows hold about 6 MB of text. The log grows much faster than that,
    // because each commit writes whole pages to it.
    for (int save = 0; save < 2000; ++save) {
        std::vector<BackendInsert> rows;
        for (const char* table : {"basedata", "invendata", "shopdata"})
            rows.push_back({table, BackendParam().Add("data", record + std::to_string(save))});
        b->InsertBatch(rows, {});
    }
    dispatcher.RunDue();
    const auto log = std::filesystem::file_size(DbFile().string() + "-wal");
    // 48 << 20 is 50,331,648 bytes. 10,000 pages of 4096 bytes, each with a 24-byte frame header,
    // come to 41,200,000 and fit below it.
    EXPECT_LT(log, 48u << 20) << "the log holds at most about 10,000 pages";
    b.reset();
    EXPECT_FALSE(std::filesystem::exists(DbFile().string() + "-wal"));
    b = Open();
    ASSERT_TRUE(Login(*b, "long-session", "secret-pw").IsSuccess());
    EXPECT_EQ(TextOf(Read(*b, "shopdata"), "data"), record + "1999");
}

TEST_F(LocalBackendStorageTest, AKilledGameKeepsEverySaveThatWasAnswered) {
    // EXPECT_EXIT runs the block in a child process. SIGKILL cannot be caught, so no destructor
    // closes the database there, and the code below has to find the saves in what the child left
    // on disk.
    EXPECT_EXIT(
        {
            engine::Dispatcher d;
            LocalBackend b(d, DbFile(), FastOptions());
            b.Initialize();
            b.CustomSignUp("survivor", "pw-pw-pw", {});
            for (int i = 1; i <= 3; ++i) b.Insert("basedata", BackendParam().Add("data", "save " + std::to_string(i)), {});
            d.RunDue();
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    auto b = Open();
    ASSERT_TRUE(Login(*b, "survivor", "pw-pw-pw").IsSuccess());
    EXPECT_EQ(TextOf(Read(*b, "basedata"), "data"), "save 3");
}

}  // namespace
