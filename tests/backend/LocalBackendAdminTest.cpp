/*
 * Runs the admin commands in-process through RunAdmin and checks their exit code, their output and
 * their effect on the database. The commands and LocalBackend work on the same file, so a test can
 * write with one side and read with the other. The exit codes tested are 0 for success, 1 when a
 * well-formed command cannot do its work, such as a missing title, player or database, and 2 for
 * wrong usage. Where players are needed, a backend in an inner block creates them and is closed
 * before the commands run.
 */
#include <fstream>
#include <sstream>

#include "LocalBackendFixture.h"
#include "app/AdminCommand.h"
#include "app/CommandLine.h"

namespace {

// Adds a command runner to the fixture. The streams of a command are captured as text, so nothing
// reaches the real terminal.
struct LocalBackendAdminTest : LocalBackendFixture {
    // Hold the text of the latest command only: the next Admin call replaces both, so a test has
    // to look at them before it runs another.
    std::string out, err;

    // Puts the program word and the data folder in front of the given words, so tests write just
    // the command itself and it acts on the file that DbFile() names.
    int Admin(std::vector<std::string> words) {
        std::vector<std::string> args{"admin", "--data-dir", folder.Path().string()};
        args.insert(args.end(), words.begin(), words.end());
        std::ostringstream o, e;
        int code = RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), o, e);
        out = o.str();
        err = e.str();
        return code;
    }
};

TEST_F(LocalBackendAdminTest, NoticeAddListRemoveAndTheGameSeesTheFlag) {
    ASSERT_EQ(Admin({"notice", "add", "--title", "EVENT_MAP_DURATION", "--content", "1-1-0-0/12-31-23-59"}), 0) << err;
    ASSERT_EQ(Admin({"notice", "add", "--title", "LOGIN_NOTICE", "--content", "false;k_점검:e_Maintenance"}), 0) << err;
    ASSERT_EQ(Admin({"notice", "list"}), 0) << err;
    EXPECT_NE(out.find("EVENT_MAP_DURATION = 1-1-0-0/12-31-23-59"), std::string::npos) << out;
    EXPECT_NE(out.find("LOGIN_NOTICE = false;k_점검:e_Maintenance"), std::string::npos) << out;

    // Adding a title again replaces its content: a flag has one value.
    ASSERT_EQ(Admin({"notice", "add", "--title", "EVENT_MAP_DURATION", "--content", "2-1-0-0/2-28-23-59"}), 0);
    EXPECT_NE(out.find("Replaced"), std::string::npos);

    auto b = Open();
    BackendResult notices = Call([&](BackendCallback cb) { b->GetNoticeList(10, std::move(cb)); });
    // Two rows after three adds: the second EVENT_MAP_DURATION took the place of the first, and
    // the backend reads the new content.
    ASSERT_EQ(notices.Rows().size(), 2u);
    EXPECT_EQ(TextOf(notices, "title"), "EVENT_MAP_DURATION");
    EXPECT_EQ(TextOf(notices, "content"), "2-1-0-0/2-28-23-59");

    ASSERT_EQ(Admin({"notice", "remove", "--title", "EVENT_MAP_DURATION"}), 0) << err;
    // The repeated removal is correct usage with nothing left to remove, hence 1 and not 2.
    EXPECT_EQ(Admin({"notice", "remove", "--title", "EVENT_MAP_DURATION"}), 1);
    EXPECT_NE(err.find("no notice titled EVENT_MAP_DURATION"), std::string::npos) << err;
    ASSERT_EQ(Admin({"notice", "list"}), 0);
    EXPECT_EQ(out.find("EVENT_MAP_DURATION"), std::string::npos) << out;
    EXPECT_NE(out.find("LOGIN_NOTICE"), std::string::npos);
}

// Covers missing subcommands, missing or empty option values, surplus words, unknown words, and
// options that belong to another command, such as --title with list or --json with add. All of
// them must exit with 2 and print the usage text.
TEST_F(LocalBackendAdminTest, UsageErrorsExitWith2AndChangeNothing) {
    for (const auto& words : std::vector<std::vector<std::string>>{
             {},
             {"notice"},
             {"notice", "add", "--content", "C"},
             {"notice", "add", "--title", "T"},
             {"notice", "add", "--title", "", "--content", "C"},
             {"notice", "remove"},
             {"notice", "shout"},
             {"player", "show"},
             {"player", "show", "a", "b"},
             {"players"},
             {"player", "list", "--bogus"},
             {"player", "list", "stray"},
             {"notice", "list", "--title", "T"},
             {"notice", "add", "--title", "T", "--content", "C", "--json"},
             {"notice", "add", "--title", "T", "--content", ""},
         }) {
        // Joins the words so that a failure names the command line that caused it.
        std::string given;
        for (const auto& w : words) given += w + " ";
        EXPECT_EQ(Admin(words), 2) << given;
        EXPECT_NE(err.find("usage: brasshold admin"), std::string::npos) << given;
    }
    // Checked once after the loop, which is enough because a file made by one of the commands
    // would still be there. It holds only if arguments are validated before the database is
    // opened, since `notice add` may create one.
    EXPECT_FALSE(std::filesystem::exists(DbFile())) << "no usage error created a database";
}

TEST_F(LocalBackendAdminTest, FlagSetGetListClearAndTheGameSeesTheValue) {
    ASSERT_EQ(Admin({"flag", "set", "EVENT_MAP_DURATION", "3-1-0-0/3-15-23-59"}), 0) << err;
    EXPECT_EQ(out, "Set EVENT_MAP_DURATION = 3-1-0-0/3-15-23-59\n");
    ASSERT_EQ(Admin({"flag", "get", "EVENT_MAP_DURATION"}), 0) << err;
    // Compared in full, not searched: get prints the bare value and a newline, so a script can use
    // the output as it is.
    EXPECT_EQ(out, "3-1-0-0/3-15-23-59\n");
    ASSERT_EQ(Admin({"flag", "set", "NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/2-100"}), 0) << err;
    ASSERT_EQ(Admin({"flag", "set", "EVENT_MAP_DURATION", "4-1-0-0/4-15-23-59"}), 0) << err;
    EXPECT_NE(out.find("Replaced"), std::string::npos) << out;
    {
        // Flags reach the game through the notice list, with the flag's name as title and its
        // value as content. Three sets of two names leave two rows.
        auto b = Open();
        BackendResult notices = Call([&](BackendCallback cb) { b->GetNoticeList(10, std::move(cb)); });
        ASSERT_EQ(notices.Rows().size(), 2u);
        EXPECT_EQ(TextOf(notices, "title"), "EVENT_MAP_DURATION");
        EXPECT_EQ(TextOf(notices, "content"), "4-1-0-0/4-15-23-59");
    }
    // A value written past the check (by `notice add` or another tool) is marked as the game reads it.
    ASSERT_EQ(Admin({"notice", "add", "--title", "AOS_VERSION", "--content", "1.0x"}), 0) << err;
    ASSERT_EQ(Admin({"flag", "list"}), 0) << err;
    EXPECT_NE(out.find("EVENT_MAP_DURATION = 4-1-0-0/4-15-23-59\n"), std::string::npos) << out;
    EXPECT_NE(out.find("NOTICE_AND_REWARD = 7/공지-Notice/보상-Reward/2-100\n"), std::string::npos) << out;
    EXPECT_NE(out.find("AOS_VERSION = 1.0x  (does not fit its format: the game treats it as absent)"), std::string::npos) << out;
    // The list also names flags without a value, so an operator can see what could be set.
    EXPECT_NE(out.find("SHOP_EVENT_PIECE (not set)"), std::string::npos) << out;
    // A stored value that does not fit is still printed with exit code 0; the expected format goes
    // to the error stream, apart from the value.
    ASSERT_EQ(Admin({"flag", "get", "AOS_VERSION"}), 0);
    EXPECT_NE(err.find("a decimal number"), std::string::npos) << err;

    ASSERT_EQ(Admin({"flag", "clear", "EVENT_MAP_DURATION"}), 0) << err;
    // Once cleared, the flag is absent, so both get and a second clear answer 1.
    EXPECT_EQ(Admin({"flag", "get", "EVENT_MAP_DURATION"}), 1);
    EXPECT_NE(err.find("EVENT_MAP_DURATION is not set"), std::string::npos) << err;
    EXPECT_EQ(Admin({"flag", "clear", "EVENT_MAP_DURATION"}), 1);
}

TEST_F(LocalBackendAdminTest, AFlagValueThatDoesNotFitExits2NamingTheFormatAndStoresNothing) {
    // Pairs a command with a piece of the message it must produce. "3-1-0/3-15" has three and two
    // numbers where four and four are needed, "4-7" names two tanks instead of three, and "a|b|c"
    // has an odd number of texts. A reward of "2-100" is accepted in the test above, but "3-30" is
    // not, because kind 3 needs a tank as its third part. The misspelt name is answered with the
    // list of flags, and the last four rows have wrong words, not wrong values.
    struct Case {
        std::vector<std::string> words;
        const char* says;
    } cases[] = {
        {{"flag", "set", "EVENT_MAP_DURATION", "3-1-0/3-15"}, "month-day-hour-minute/month-day-hour-minute"},
        {{"flag", "set", "SHOP_EVENT_PIECE", "3-1-0-0/3-15-23-59/4-7"}, "tank-tank-tank"},
        {{"flag", "set", "AOS_VERSION", "v1.05"}, "a decimal number"},
        {{"flag", "set", "LOGIN_NOTICE", "yes;k_점검:e_Maintenance"}, "block;korean:english"},
        {{"flag", "set", "NOTICE_AND_REWARD", "7/공지-Notice/보상-Reward/3-30"}, "3-amount-tank"},
        {{"flag", "set", "EVENT_MAP_REWARD", "a|b|c"}, "an even number of texts"},
        {{"flag", "set", "EVENT_MAP_DURATON", "3-1-0-0/3-15-23-59"}, "is not a flag; the flags are AOS_VERSION"},
        {{"flag", "set", "EVENT_MAP_DURATION"}, "flag set needs a NAME and a VALUE"},
        {{"flag", "get"}, "flag get needs a NAME"},
        {{"flag", "list", "x"}, "flag list takes no more words"},
        {{"flag", "unset", "AOS_VERSION"}, "flag needs set, get, list or clear"},
    };
    for (const Case& c : cases) {
        std::string given;
        for (const auto& w : c.words) given += w + " ";
        EXPECT_EQ(Admin(c.words), 2) << given;
        EXPECT_NE(err.find(c.says), std::string::npos) << given << ": " << err;
    }
    // Like the usage errors, a refused value must be caught before the database is opened for
    // writing.
    EXPECT_FALSE(std::filesystem::exists(DbFile())) << "no refused value created a database";
}

// A read of a missing database reports it with 1 and must not leave an empty file behind, which
// later commands would take for a real one.
TEST_F(LocalBackendAdminTest, ReadingCommandsNeedAnExistingDatabase) {
    EXPECT_EQ(Admin({"notice", "list"}), 1);
    EXPECT_NE(err.find("no back-end database"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(DbFile()));
}

TEST_F(LocalBackendAdminTest, ACorruptDatabaseIsAFailureWithACleanMessage) {
    // A page of 0x7f bytes lacks the header that an SQLite file starts with. The stream is a
    // temporary, so the file is written and closed by the end of this statement, before the
    // command opens it.
    std::ofstream(DbFile(), std::ios::binary) << std::string(4096, '\x7f');
    EXPECT_EQ(Admin({"notice", "add", "--title", "T", "--content", "C"}), 1);
    EXPECT_NE(err.find("corrupt"), std::string::npos) << err;
}

TEST_F(LocalBackendAdminTest, DbCheckReportsASoundFileAndNamesTheDamageOfABrokenOne) {
    EXPECT_EQ(Admin({"db", "check"}), 1);
    EXPECT_NE(err.find("no back-end database"), std::string::npos) << err;
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "alice").IsSuccess());
        // 300 rows of 200 characters make at least 60,000 bytes, about 15 pages of 4096, so the
        // page damaged below lies well inside the file.
        for (int i = 0; i < 300; ++i) Insert(*b, "basedata", BackendParam().Add("data", std::string(200, 'a' + i % 26)));
    }
    ASSERT_EQ(Admin({"db", "check"}), 0) << err;
    EXPECT_NE(out.find("passed its integrity check"), std::string::npos) << out;

    // A page of row data overwritten behind the back of SQLite: the header still reads, so only
    // the full check finds it.
    std::fstream f(DbFile(), std::ios::in | std::ios::out | std::ios::binary);
    // Byte 24576, the start of the seventh page when pages are 4096 bytes long. The stream was
    // opened for reading and writing, which keeps the rest of the file; opening it for output
    // alone would have emptied it.
    f.seekp(6 * 4096);
    f << std::string(3000, '\x5a');
    // Flushes the damage to disk before the check reads the file.
    f.close();
    EXPECT_EQ(Admin({"db", "check"}), 1);
    EXPECT_NE(err.find("is damaged"), std::string::npos) << err;
}

TEST_F(LocalBackendAdminTest, PlayerListAndShowByNickname) {
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "alice").IsSuccess());
        Insert(*b, "nickname", BackendParam().Add("nickname", "RedFox"));
        Insert(*b, "basedata", BackendParam().Add("data", "{\"gold\":100}"));
        Insert(*b, "basedata", BackendParam().Add("data", "{\"gold\":250}"));
        Insert(*b, "bestscore", BackendParam().Add("wavescore", 1500023456));
        // The guest login makes a second player on the same backend. It owns no rows, which gives
        // the listing its "(none)" and "rows 0".
        ASSERT_TRUE(Call([&](BackendCallback cb) { b->GuestLogin("", std::move(cb)); }).IsSuccess());
    }
    ASSERT_EQ(Admin({"player", "list"}), 0) << err;
    // The four rows are one nickname, two basedata and one bestscore: the count runs over the
    // player's tables together.
    EXPECT_NE(out.find("custom id \"alice\"  nickname \"RedFox\"  rows 4"), std::string::npos) << out;
    EXPECT_NE(out.find("guest  nickname (none)  rows 0"), std::string::npos) << out;

    ASSERT_EQ(Admin({"player", "show", "RedFox"}), 0) << err;
    std::size_t base = out.find("  basedata\n");
    ASSERT_NE(base, std::string::npos) << out;
    // Compares positions in the output: the table heading first, then the row inserted last (250),
    // then the earlier one (100).
    std::size_t newer = out.find("data = {\"gold\":250}"), older = out.find("data = {\"gold\":100}");
    EXPECT_TRUE(base < newer && newer < older) << "newest first within a table:\n" << out;
    EXPECT_NE(out.find("wavescore = 1500023456"), std::string::npos) << out;
    EXPECT_NE(out.find("nickname = RedFox"), std::string::npos) << out;

    EXPECT_EQ(Admin({"player", "show", "BlueFox"}), 1);
    EXPECT_NE(err.find("no player with nickname \"BlueFox\""), std::string::npos);
}

// Stored text can hold terminal control sequences, and printing them raw would let a player's
// nickname retitle or clear the operator's terminal. The commands must print such characters as
// visible escapes while the stored text stays as it was.
TEST_F(LocalBackendAdminTest, PlayerWrittenTextReachesTheTerminalWithItsControlCharactersEscaped) {
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "mallory").IsSuccess());
        Insert(*b, "nickname", BackendParam().Add("nickname", "Red\x1b]2;owned\x07\x1b[2J\\x"));
        // The literal is split because a \x escape takes in every hex digit that follows: without
        // the break, the "31" would become part of it. The bytes c2 9b are the UTF-8 form of
        // U+009B, a control character that some terminals treat like ESC [.
        Insert(*b, "basedata", BackendParam().Add("data", "line\nfake\r\xc2\x9b" "31m"));
    }
    ASSERT_EQ(Admin({"notice", "add", "--title", "T\x1b[1m", "--content", "C\x7f"}), 0) << err;
    std::string shown;
    // `player show` is given the raw nickname and finds the player, so the lookup compares the
    // stored text and escaping happens on output only.
    for (const auto& words : std::vector<std::vector<std::string>>{
             {"player", "list"}, {"player", "show", "Red\x1b]2;owned\x07\x1b[2J\\x"}, {"notice", "list"}}) {
        ASSERT_EQ(Admin(words), 0) << err;
        shown += out;
    }
    // Newlines are allowed because the commands end their own lines with them. The cast matters
    // where char is signed: there, the bytes of UTF-8 text would be negative and fail the
    // comparison.
    for (char c : shown) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    // Both bytes of U+009B are above 0x20 and pass the loop, so the pair is searched for
    // separately.
    EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos);
    // A backslash typed by the player comes out doubled, so it cannot be mistaken for the start of
    // an escape written by the command.
    EXPECT_NE(shown.find("nickname \"Red\\x1b]2;owned\\x07\\x1b[2J\\\\x\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("data = line\\x0afake\\x0d\\u009b31m"), std::string::npos) << shown;
    EXPECT_NE(shown.find("T\\x1b[1m = C\\x7f"), std::string::npos) << shown;
}

TEST_F(LocalBackendAdminTest, ANoticeAddCreatesTheDataFolderForItsOwnerOnly) {
    // Neither of the two folders exists yet, so the command has to create both levels.
    const std::filesystem::path dir = folder / "new" / "profile";
    std::ostringstream o, e;
    // Calls RunAdmin directly because the Admin helper always passes the fixture's own folder.
    ASSERT_EQ(RunAdmin(CommandLine::Parse({"admin", "--data-dir", dir.string(), "notice", "add", "--title", "T",
                                           "--content", "C"},
                                          AdminValuedOptions()),
                       o, e),
              0)
        << e.str();
    namespace fs = std::filesystem;
    // The mask keeps just the read, write and execute bits, and these must equal 0700. The parent
    // is checked as well, since creating nested folders could leave the outer one with wider
    // default rights.
    for (const fs::path& p : {dir.parent_path(), dir})
        EXPECT_EQ(fs::status(p).permissions() & fs::perms::all, fs::perms::owner_all) << p;
}

}  // namespace
