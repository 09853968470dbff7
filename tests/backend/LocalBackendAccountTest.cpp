/*
 * Exercises how LocalBackend signs players up, recognises them again and ends their sessions,
 * against a real SQLite file. Most tests send a request through the fixture's Call, which runs the
 * dispatcher once and returns the answer. Code that builds its own Dispatcher has to call RunDue
 * itself before it looks at a result. Backends opened in one test meet in the database file, so
 * destroying one and opening another stands for a restart, and holding two stands for two running
 * copies of the game.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <nlohmann/json.hpp>

#include "LocalBackendFixture.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "backend/SessionToken.h"
#include "../TestFiles.h"

namespace {

using LocalBackendAccountTest = LocalBackendFixture;

TEST_F(LocalBackendAccountTest, SignUpThenLoginAndTheStatusCodesTheGameTests) {
    auto b = Open();
    BackendResult up = SignUp(*b, "alice", "open-sesame");
    ASSERT_TRUE(up.IsSuccess()) << up.Message();
    std::string token = up.Body().value("accessToken", "");
    EXPECT_TRUE(SessionToken::LooksValid(token));
    EXPECT_FALSE(up.GetInDate().empty());
    EXPECT_EQ(up.Body().value("gamerInDate", ""), up.GetInDate());

    // The id alone decides the conflict: a different password does not turn the second sign-up
    // into a new account or a login.
    BackendResult again = SignUp(*b, "alice", "other-password");
    EXPECT_FALSE(again.IsSuccess());
    EXPECT_EQ(again.StatusCode(), "409");

    struct Case {
        const char* id;
        const char* password;
        const char* status;
    };
    // The second case differs from the right password only in the case of its last letter. An
    // unknown id answers 401 just as a wrong password does, so the status does not tell a caller
    // which ids exist.
    for (const Case& c : {Case{"alice", "open-sesame", "200"}, Case{"alice", "open-sesamE", "401"},
                          Case{"alice", "", "401"}, Case{"nobody", "open-sesame", "401"}}) {
        BackendResult r = Login(*b, c.id, c.password);
        EXPECT_EQ(r.StatusCode(), c.status) << c.id << " / " << c.password;
        EXPECT_EQ(r.IsSuccess(), std::string(c.status) == "200");
        if (r.IsSuccess()) {
            // The inDate identifies the account, so a login has to return the one that sign-up
            // returned.
            EXPECT_EQ(r.GetInDate(), up.GetInDate());
        }
    }
}

TEST_F(LocalBackendAccountTest, PasswordsAreStoredAsSaltedHashesOnly) {
    auto b = Open();
    ASSERT_TRUE(SignUp(*b, "first", "Sw0rdfish!Sw0rdfish!").IsSuccess());
    ASSERT_TRUE(SignUp(*b, "second", "Sw0rdfish!Sw0rdfish!").IsSuccess());
    // Closes the backend before the test opens the file itself and searches its raw bytes.
    b.reset();

    BackendDatabase db(DbFile());
    SqliteStatement rows = db.Prepare("SELECT password_salt, password_hash FROM players ORDER BY id");
    std::vector<std::vector<unsigned char>> salts, hashes;
    while (rows.Step()) {
        salts.push_back(rows.Blob(0));
        hashes.push_back(rows.Blob(1));
    }
    ASSERT_EQ(salts.size(), 2u);
    EXPECT_NE(salts[0], salts[1]);
    EXPECT_NE(hashes[0], hashes[1]) << "same password, different salts, so different hashes";
    // Recently written pages can still sit in SQLite's write-ahead log, so both files are
    // searched. The password is the same ten characters twice and the search is for one half, so a
    // copy cut short after the first half would be found too.
    for (const char* f : {"backend.sqlite3", "backend.sqlite3-wal"})
        EXPECT_EQ(FileBytes(folder / f).find("Sw0rdfish!"), std::string::npos) << f;
}

// The account is made at 1000 iterations and checked by a backend whose option says 3000. The
// login can only succeed if the check uses the count the account was made with; hashing at 3000
// would give another value and lock out existing players.
TEST_F(LocalBackendAccountTest, AccountsKeepTheirHashCostWhenTheDefaultChanges) {
    auto b = Open();
    ASSERT_TRUE(SignUp(*b, "veteran", "old-password").IsSuccess());
    b.reset();
    LocalBackendOptions stronger = FastOptions();
    stronger.passwordIterations = 3000;
    b = Open(stronger);
    EXPECT_TRUE(Login(*b, "veteran", "old-password").IsSuccess());
    // One changed letter still has to fail, which shows that the success above did not come from a
    // check that accepts anything.
    EXPECT_EQ(Login(*b, "veteran", "old-passwore").StatusCode(), "401");
}

TEST_F(LocalBackendAccountTest, GuestAndTokenLoginReachTheSameRowsAfterARestart) {
    std::string token, guestInDate;
    {
        // The inner block destroys this backend at its end, so the token and inDate copied out of
        // it are what the test carries over the restart.
        auto b = Open();
        BackendResult guest = Call([&](BackendCallback cb) { b->GuestLogin("guest memo", std::move(cb)); });
        ASSERT_TRUE(guest.IsSuccess()) << guest.Message();
        token = guest.Body().value("accessToken", "");
        guestInDate = guest.GetInDate();
        ASSERT_TRUE(Insert(*b, "nickname", BackendParam().Add("nickname", "Wanderer")).IsSuccess());
    }
    auto b = Open();
    EXPECT_EQ(Read(*b, "nickname").StatusCode(), "401") << "a new process starts signed out";
    BackendResult back = Call([&](BackendCallback cb) { b->TokenLogin(token, std::move(cb)); });
    ASSERT_TRUE(back.IsSuccess()) << back.Message();
    EXPECT_EQ(back.GetInDate(), guestInDate);
    EXPECT_EQ(TextOf(Read(*b, "nickname"), "nickname"), "Wanderer");

    // A second guest login is a different account.
    BackendResult other = Call([&](BackendCallback cb) { b->GuestLogin("", std::move(cb)); });
    ASSERT_TRUE(other.IsSuccess());
    EXPECT_NE(other.GetInDate(), guestInDate);
    // The second guest login also switched this backend to the new account, so the same read that
    // found "Wanderer" a moment ago now finds no row.
    EXPECT_TRUE(Read(*b, "nickname").Rows().empty());
}

TEST_F(LocalBackendAccountTest, BadTokensAndLogoutAnswer401) {
    auto b = Open();
    std::string token = SignUp(*b, "bob").Body().value("accessToken", "");
    std::string wrong = token;
    // Swaps the first character for one that is certain to differ: 'a' becomes 'b', and any other
    // character becomes 'a'. The length stays right, so this token is wrong in content only, while
    // token + "0" in the list below is wrong in length.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    for (const std::string& t : {std::string(), std::string("not a token"), wrong, token + "0"})
        EXPECT_EQ(Call([&](BackendCallback cb) { b->TokenLogin(t, std::move(cb)); }).StatusCode(), "401") << t;

    // The four refused token logins must leave the session from the sign-up in place.
    EXPECT_TRUE(Call([&](BackendCallback cb) { b->IsAccessTokenAlive(std::move(cb)); }).IsSuccess());
    ASSERT_TRUE(Call([&](BackendCallback cb) { b->Logout(std::move(cb)); }).IsSuccess());
    EXPECT_EQ(Call([&](BackendCallback cb) { b->IsAccessTokenAlive(std::move(cb)); }).StatusCode(), "401");
    EXPECT_EQ(Call([&](BackendCallback cb) { b->TokenLogin(token, std::move(cb)); }).StatusCode(), "401")
        << "a token is worthless after logout";
    // Logout ends the session, not the account: the password (SignUp's default) still opens a new
    // one.
    EXPECT_TRUE(Login(*b, "bob", "secret-pw").IsSuccess());
}

// Both backends use one dispatcher and one file. The first learns of the other sign-in when it
// polls, and the handler it registered runs at the following RunDue.
TEST_F(LocalBackendAccountTest, ASecondConnectionOfTheAccountIsReportedAndTheOlderSessionStops) {
    auto first = Open();
    auto second = Open();
    std::string token = SignUp(*first, "carol").Body().value("accessToken", "");
    int raised = 0;
    // Adds 1 for a report of true and 100 for one of false, so a total of exactly 1 proves a
    // single call that carried true.
    first->WatchSecondConnection("", [&](bool other) { raised += other ? 1 : 100; });

    // The session's own sign-up must not count as a second connection, so a poll before the other
    // login raises nothing.
    first->Poll();
    dispatcher.RunDue();
    EXPECT_EQ(raised, 0);

    ASSERT_TRUE(Call([&](BackendCallback cb) { second->TokenLogin(token, std::move(cb)); }).IsSuccess());
    first->Poll();
    EXPECT_EQ(raised, 0) << "the handler runs in a later frame, not inside the poll";
    dispatcher.RunDue();
    EXPECT_EQ(raised, 1);

    // Call runs the dispatcher as well, so if these refused requests posted another report, it
    // would show in the count checked below.
    EXPECT_EQ(Call([&](BackendCallback cb) { first->IsAccessTokenAlive(std::move(cb)); }).StatusCode(), "401");
    EXPECT_EQ(Insert(*first, "basedata", BackendParam().Add("data", "stale")).StatusCode(), "401")
        << "the superseded copy can no longer overwrite the account's records";
    EXPECT_EQ(raised, 1) << "reported once";
    EXPECT_TRUE(Read(*second, "basedata").Rows().empty()) << "the refused save left no row behind";
    EXPECT_TRUE(Insert(*second, "basedata", BackendParam().Add("data", "fresh")).IsSuccess());
}

// The clock is moved by hand, with a lifetime of 30 days. The token login on day 29 renews the
// session, so it is still alive on day 58, which it would not be if counted from day 0. On day 60
// it is 31 days past that login and answers 401; the successful alive check on day 58 did not
// extend it.
TEST_F(LocalBackendAccountTest, SessionsUnusedForTheirLifetimeExpireAndArePrunedAtTheNextSignIn) {
    // Held by shared_ptr because the clock lambda keeps its own copy of the pointer: changing *now
    // here changes the time the backend reads.
    auto now = std::make_shared<InDateClock::TimePoint>(std::chrono::sys_days{std::chrono::year{2026} / 1 / 1});
    LocalBackendOptions o = FastOptions();
    o.clock = [now] { return *now; };
    o.sessionLifetimeDays = 30;
    auto b = Open(o);
    std::string token = SignUp(*b, "sleeper").Body().value("accessToken", "");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Login(*b, "sleeper", "secret-pw").IsSuccess());
    // Counts rows over a separate connection, so it sees what is committed in the file. The -1
    // keeps a query without a result apart from an empty table.
    auto sessions = [&] {
        BackendDatabase db(DbFile());
        SqliteStatement count = db.Prepare("SELECT COUNT(*) FROM sessions");
        return count.Step() ? count.Int(0) : -1;
    };
    // One session from the sign-up and three from the logins: signing in again adds a row and does
    // not replace the earlier one.
    EXPECT_EQ(sessions(), 4);

    *now += std::chrono::days(29);
    EXPECT_TRUE(Call([&](BackendCallback cb) { b->TokenLogin(token, std::move(cb)); }).IsSuccess())
        << "within its lifetime; the login counts as a use";
    *now += std::chrono::days(29);
    EXPECT_TRUE(Call([&](BackendCallback cb) { b->IsAccessTokenAlive(std::move(cb)); }).IsSuccess());
    *now += std::chrono::days(2);
    EXPECT_EQ(Call([&](BackendCallback cb) { b->IsAccessTokenAlive(std::move(cb)); }).StatusCode(), "401");
    EXPECT_EQ(Call([&](BackendCallback cb) { b->TokenLogin(token, std::move(cb)); }).StatusCode(), "401");
    ASSERT_TRUE(Login(*b, "sleeper", "secret-pw").IsSuccess());
    // By now the old sessions are past their lifetime, and this login removes them while adding
    // its own: four rows become one.
    EXPECT_EQ(sessions(), 1) << "only the new session is left";
}

TEST_F(LocalBackendAccountTest, SavesOfOneProgramAllSucceedWhileAnotherSignsIn) {
    {
        auto b = Open();
        ASSERT_TRUE(SignUp(*b, "saver").IsSuccess());
        ASSERT_TRUE(SignUp(*b, "signer").IsSuccess());
    }
    // The signer's password check is slow and the saver waits for the lock a fraction of it: the
    // saves only all succeed if no sign-in holds the lock while it hashes. The signer's accounts are
    // made by another process, so that no check here is skipped as a password this process knows.
    LocalBackendOptions slow;
    slow.passwordIterations = 400000;
    LocalBackendOptions impatient = FastOptions();
    impatient.busyTimeoutMs = 100;
    // The fork comes before this test starts its thread, so the child does not inherit a lock held
    // by a thread that does not exist there.
    const pid_t maker = ::fork();
    if (maker == 0) {
        // The child works with its own dispatcher and backend; the callbacks clear ok if a sign-up
        // fails.
        engine::Dispatcher own;
        LocalBackend signUp(own, DbFile(), slow);
        bool ok = signUp.Initialize().IsSuccess();
        for (int i = 0; i < 3; ++i)
            signUp.CustomSignUp("slow-signer-" + std::to_string(i), "secret-pw-" + std::to_string(i),
                                [&](const BackendResult& r) { ok = ok && r.IsSuccess(); });
        // The three answers are delivered here. Then _exit ends the child without running
        // destructors or exit handlers, so it neither removes the fixture's folder under the
        // parent nor carries on with the test run.
        own.RunDue();
        ::_exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(maker, &status, 0), maker);
    // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The flag is read and written by two threads at once and must be atomic. The counters below
    // may be plain variables because the main thread reads them only after join.
    std::atomic<bool> signedIn{false};
    std::vector<std::string> failures;
    int saves = 0;
    std::thread saver([&] {
        // Each thread has its own dispatcher, so callbacks run on the thread that made the
        // request.
        engine::Dispatcher own;
        LocalBackend b(own, DbFile(), impatient);
        b.Initialize();
        std::optional<BackendResult> r;
        b.CustomLogin("saver", "secret-pw", [&](const BackendResult& a) { r = a; });
        own.RunDue();
        // Saves without a pause until the sign-ins are over, so that saves keep falling into the
        // time a password is being hashed. With a wait of 100 ms, a lock held for a whole slow
        // hash would show up as a failed save.
        while (!signedIn) {
            b.Insert("basedata", BackendParam().Add("data", "save " + std::to_string(saves)),
                     [&](const BackendResult& a) { r = a; });
            own.RunDue();
            ++saves;
            if (!r->IsSuccess()) failures.push_back(r->StatusCode() + " " + r->Message());
        }
    });
    {
        engine::Dispatcher own;
        LocalBackend b(own, DbFile(), slow);
        b.Initialize();
        for (int i = 0; i < 3; ++i) {
            std::optional<BackendResult> r;
            b.CustomLogin("slow-signer-" + std::to_string(i), "secret-pw-" + std::to_string(i),
                          [&](const BackendResult& a) { r = a; });
            own.RunDue();
            // A non-fatal check on purpose of reaching the join below: returning from the test
            // while the thread is still joinable would end the program through std::terminate.
            EXPECT_TRUE(r && r->IsSuccess()) << (r ? r->Message() : "no answer");
        }
    }
    // Has to come before join, because the saver loops until it sees this flag.
    signedIn = true;
    saver.join();
    // Without at least one save, an empty failure list would prove nothing.
    EXPECT_GT(saves, 0);
    // The message is built only when the check fails, so failures[0] is not read from an empty
    // vector.
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << saves << " saves failed, first: " << failures[0];
}

// One call serves as sign-up and login: the first use of a token creates the account, later uses
// return the same inDate, and another token gives another account. The check beforehand answers
// 404 for a token that has no account yet.
TEST_F(LocalBackendAccountTest, APlatformTokenSignsUpOnceAndLogsInAfterwards) {
    auto b = Open();
    const std::string token = "platform-user-token-0123456789";
    auto check = [&] {
        return Call([&](BackendCallback cb) { b->CheckFederationAccount(token, FederationType::Google, std::move(cb)); });
    };
    auto authorise = [&](const std::string& t) {
        return Call([&](BackendCallback cb) { b->AuthorizeFederation(t, FederationType::Google, "memo", std::move(cb)); });
    };
    EXPECT_EQ(check().StatusCode(), "404");
    BackendResult first = authorise(token);
    ASSERT_TRUE(first.IsSuccess()) << first.Message();
    EXPECT_TRUE(check().IsSuccess());
    BackendResult again = authorise(token);
    ASSERT_TRUE(again.IsSuccess()) << again.Message();
    EXPECT_EQ(again.GetInDate(), first.GetInDate()) << "the same account";
    BackendResult other = authorise("another-platform-user-token");
    ASSERT_TRUE(other.IsSuccess());
    EXPECT_NE(other.GetInDate(), first.GetInDate());
    // A token that is too short is refused as malformed with 400 by both calls, not reported as an
    // unknown account with 404.
    for (const char* bad : {"", "short"}) {
        EXPECT_EQ(authorise(bad).StatusCode(), "400") << bad;
        EXPECT_EQ(Call([&](BackendCallback cb) { b->CheckFederationAccount(bad, FederationType::Google, std::move(cb)); })
                      .StatusCode(),
                  "400");
    }
    // Closes the backend first so that the search below reads a file no longer in use.
    b.reset();
    // Only a hash of the token is kept, as of a password.
    EXPECT_EQ(FileBytes(DbFile()).find(token), std::string::npos);
}

// Sends one request from inside a frame and logs around it. An answer delivered within the call
// would land between "call" and "after call", so the order of the log shows when the callback ran.
struct Caller : engine::Component {
    LocalBackend* backend = nullptr;
    std::vector<std::string>* log = nullptr;
    void Update() override {
        // Update runs again in the second frame; without this guard that frame would log a second
        // request.
        if (called) return;
        called = true;
        log->push_back("call");
        backend->GetServerTime([this](const BackendResult& r) { log->push_back("answer " + r.StatusCode()); });
        log->push_back("after call");
    }
    bool called = false;
};

TEST_F(LocalBackendAccountTest, InTheEngineTheAnswerArrivesAtTheStartOfTheNextFrame) {
    engine::Engine eng{engine::EngineConfig{folder.Path(), folder.Path(), 1, true}};
    // Uses the engine's own dispatcher, so Step delivers the answers and the test never calls
    // RunDue.
    LocalBackend backend(eng.Dispatch(), DbFile(), FastOptions());
    ASSERT_TRUE(backend.Initialize().IsSuccess());
    std::vector<std::string> log;
    auto& scene = eng.CreateScene("T");
    scene.Activate();
    auto& caller = scene.CreateRoot("X").AddComponent<Caller>();
    caller.backend = &backend;
    caller.log = &log;
    // The first frame runs Update, which leaves the answer queued. The second delivers it, and
    // Update then returns early, so just one line is added to the log.
    eng.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"call", "after call"}));
    eng.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"call", "after call", "answer 200"}));
}

TEST_F(LocalBackendAccountTest, ServerTimeIsAnIsoUtcText) {
    LocalBackendOptions o = FastOptions();
    // 1700000000123 ms is 1700000000 s, or 22:13:20 UTC on 14 November 2023, plus 123 ms. The odd
    // milliseconds show that the fraction is kept to three digits.
    o.clock = [] { return InDateClock::TimePoint(std::chrono::milliseconds(1700000000123)); };
    auto b = Open(o);
    BackendResult t = Call([&](BackendCallback cb) { b->GetServerTime(std::move(cb)); });
    ASSERT_TRUE(t.IsSuccess());
    EXPECT_EQ(t.Body().value("utcTime", ""), "2023-11-14T22:13:20.123Z");
}

}  // namespace
