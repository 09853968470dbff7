/*
 * Checks that CredentialStore keeps strings in a file that only its owner can read, and refuses a
 * file with the wrong mode, owner or kind. Tests open stores one after another on the same path,
 * so what a later one sees comes from disk. Refused and damaged are separate outcomes: a refused
 * file is left untouched, while a damaged one is set aside so that saving can go on.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../TempFolder.h"
#include "engine/CredentialStore.h"
#include "../TestFiles.h"

using engine::CredentialStore;
namespace fs = std::filesystem;

namespace {

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    // EXPECT is used because ASSERT cannot return from a function with a value. If stat fails, the
    // zeroed struct yields mode 0.
    EXPECT_EQ(::stat(p.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
    return st.st_mode & 07777;
}

struct CredentialStoreTest : ::testing::Test {
    TempFolder dir;
    // Not created here: the store has to make the folder itself, with the mode checked below.
    fs::path folder = dir / "data";
    fs::path file = folder / "credentials.json";
};

TEST_F(CredentialStoreTest, FileIsOwnerOnlyAndSecretsSurviveARestart) {
    const mode_t old = ::umask(0);  // even a permissive umask must not widen the file
    {
        CredentialStore c(file);
        EXPECT_TRUE(c.SetString("LOGIN_ID", "player1"));
        EXPECT_TRUE(c.SetString("LOGIN_PW", "s3cr3t!"));
    }
    ::umask(old);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(folder), 0700u);
    CredentialStore again(file);
    EXPECT_FALSE(again.Refused());
    EXPECT_EQ(again.GetString("LOGIN_ID"), "player1");
    EXPECT_EQ(again.GetString("LOGIN_PW"), "s3cr3t!");
    EXPECT_EQ(again.GetString("missing", "def"), "def");
    EXPECT_TRUE(again.Delete("LOGIN_PW"));
    // A new store reads the file again, which proves that the deletion was saved.
    EXPECT_FALSE(CredentialStore(file).Has("LOGIN_PW"));
    EXPECT_EQ(ModeOf(file), 0600u);  // rewrites keep the mode
}

TEST_F(CredentialStoreTest, AFileOthersCanReadIsRefusedAndLeftAlone) {
    {
        CredentialStore c(file);
        c.SetString("LOGIN_PW", "hunter2");
    }
    // Each mode gives the group or others at least one right, and 0620 shows that write access
    // alone is enough to refuse. The rounds can share one file because a refusing store leaves it
    // unchanged.
    for (unsigned mode : {0644u, 0640u, 0604u, 0620u}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const std::string before = FileBytes(file);
        CredentialStore c(file);
        EXPECT_TRUE(c.Refused());
        EXPECT_FALSE(c.Has("LOGIN_PW"));
        EXPECT_NE(c.LastError().find("refusing"), std::string::npos) << c.LastError();
        EXPECT_EQ(c.LastError().find("hunter2"), std::string::npos);
        // Not trusted, and not written over either: the owner decides what to do with it.
        EXPECT_FALSE(c.SetString("LOGIN_PW", "new"));
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_EQ(ModeOf(file), mode);
    }
}

TEST_F(CredentialStoreTest, AFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand a file to another user";
    {
        CredentialStore c(file);
        c.SetString("LOGIN_PW", "hunter2");
    }
    // Root could still read this file, so the refusal must come from the owner check and not from
    // a failed open.
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    CredentialStore c(file);
    EXPECT_TRUE(c.Refused());
    EXPECT_FALSE(c.Has("LOGIN_PW"));
}

TEST_F(CredentialStoreTest, ASymlinkedFileIsRefused) {
    fs::create_directories(folder);
    // The target is well formed and gets mode 0600, which leaves the link as the reason to refuse.
    const fs::path target = dir / "elsewhere.json";
    {
        std::ofstream out(target);
        out << R"({"version":1,"strings":{"LOGIN_PW":"x"}})";
    }
    ::chmod(target.c_str(), 0600);
    fs::create_symlink(target, file);
    CredentialStore c(file);
    EXPECT_TRUE(c.Refused());
    EXPECT_FALSE(c.Has("LOGIN_PW"));
}

TEST_F(CredentialStoreTest, ADamagedFileIsReportedWithoutQuotingIt) {
    fs::create_directories(folder);
    {
        std::ofstream out(file);
        // The text breaks off inside the secret. With mode 0600 the file passes the access check
        // and fails at parsing.
        out << R"({"version":1,"strings":{"LOGIN_PW":"hunter2)";
    }
    ::chmod(file.c_str(), 0600);
    CredentialStore c(file);
    EXPECT_FALSE(c.Refused());
    EXPECT_FALSE(c.LastError().empty());
    EXPECT_EQ(c.LastError().find("hunter2"), std::string::npos) << c.LastError();
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt"));
    // The file set aside still holds the secret, so it must stay just as private.
    EXPECT_EQ(ModeOf(file.string() + ".corrupt"), 0600u);
    EXPECT_TRUE(c.SetString("LOGIN_ID", "a"));
    EXPECT_EQ(CredentialStore(file).GetString("LOGIN_ID"), "a");
}

}  // namespace
