// The sign-in as a player at the screen walks it, over the real embedded back-end: the panel's
// checks, join and login, the guest and platform routes, the nickname, the stored credentials and
// the watch for a second connection.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "backend/BackendDatabase.h"
#include "backend/BackendService.h"
#include "core/ConstValue.h"
#include "core/GameConfig.h"
#include "core/UtilsLog.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Application.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "lobby/Popup_DeleteNotice.h"
#include "online/IAPController.h"
#include "online/LoginController.h"
#include "online/SignInCredentials.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"

namespace fs = std::filesystem;

namespace {

// A platform whose player turns its sign-in down the first time and accepts it the next.
class HesitantPlatform : public PlatformSignIn {
public:
    // Answers before it returns. On the first call tries_ is 0, the token stays empty and done
    // receives false; from the second call on there is a token and done receives true.
    void Authenticate(std::function<void(bool)> done) override {
        token_ = tries_++ == 0 ? "" : "hesitant-platform-user-token";
        done(IsAuthenticated());
    }
    bool IsAuthenticated() const override { return !token_.empty(); }
    std::string IdToken() const override { return token_; }

private:
    int tries_ = 0;
    std::string token_;
};

// One count of the embedded back-end's database, read as another program would.
int Count(const fs::path& dir, const std::string& sql) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or the query fails, so a failed read is not mistaken
    // for a count of zero.
    int n = -1;
    // Opened for reading only, which also keeps this helper from creating a database where the
    // game has made none.
    if (sqlite3_open_v2(BackendDatabase::FileIn(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        // Both clean-up calls accept null, so they also run when the prepare or the open failed.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one game at a time on a temporary folder and plays the person at the screen: Start boots,
// RunUntil lets frames pass until something shows, and Fill, Confirm and the Login() calls act. A
// test restarts the game by calling Start again, and whatever is found afterwards came from the
// folder.
class SignInTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Kept apart from folder so that a test with several cases can point it at a folder of its own
    // for each. Such a test has to reset app before that folder goes out of scope.
    fs::path dir = folder.Path();
    std::unique_ptr<GameApp> app;
    // Collects the lines of every start within a test and is not cleared in between, so a check
    // that a password was not logged covers the earlier runs too.
    std::vector<std::string> log;

    void SetUp() override {
        CustomUtils::Utils::SetLogSink([this](bool, std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        // The game goes first, so its last lines still reach the log. The sink has to be taken out
        // before the fixture dies, because it holds a pointer to it.
        app.reset();
        CustomUtils::Utils::SetLogSink({});
        // Static, so a platform put in by one test would otherwise serve the next one.
        IAPController::signInFactory = nullptr;
    }

    // (Re)starts the game on the folder; `beforeBoot` runs on the new app first.
    void Start(const std::function<void(GameApp&)>& beforeBoot = {}, bool playerSignsIn = true) {
        // The old game has to be gone before the new one is built, since both use the same folder
        // and the same static instances. Assigning the new one directly would build it while the
        // old one still lives.
        app.reset();
        GameOptions options{dir, BRASSHOLD_SOURCE_DIR "/assets", 7, true};
        options.playerSignsIn = playerSignsIn;
        app = std::make_unique<GameApp>(options);
        // Runs between construction and boot, so the settings, credentials and route it writes are
        // there when the sign-in looks for them.
        if (beforeBoot) beforeBoot(*app);
        app->Boot();
    }
    // A hook to pass to Start; a test on the platform route passes it at each start that should
    // take that route.
    static void Federation(GameApp&) { GameConfig::Set("signin_route", "federation"); }

    // Steps one frame at a time and asks the condition once more at the end, so running out of
    // frames gives false. The usual 600 frames are ten seconds at 60 frames a second.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) app->RunHeadless(1);
        return done();
    }
    // Does not check the instance, so it may be used only after a Start. The three checks below
    // test the instance first and can be asked at any time.
    LoginController& Login() { return *LoginController::instance; }
    template <class T>
    static bool Shown(const engine::Ref<T>& ref) {
        // A scene object is asked directly and a component through its owner. Being active in the
        // hierarchy includes the parents, so a button on a hidden panel counts as not shown; an
        // empty reference does too.
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return ref && ref->ActiveInHierarchy();
        else
            return ref && ref->Owner().ActiveInHierarchy();
    }
    bool PanelShown() { return LoginController::instance && Shown(Login()._IOSPanel); }
    bool NicknameAsked() { return LoginController::instance && Shown(Login()._inputField_GuestNickname); }
    bool EnterShown() { return LoginController::instance && Shown(Login().enterButton); }
    // Null when nothing is open, and also when the top popup is of another type, so null alone
    // does not prove that no popup is open.
    Popup_Common* TopDialog() {
        return PopupController::instance ? dynamic_cast<Popup_Common*>(PopupController::instance->CurPopupOpen())
                                         : nullptr;
    }
    static std::string TextOf(std::string_view key) { return TableController::instance->dataTable->GetText(key); }
    static std::string TextOf(E_LocalizeKey key) { return TableController::instance->dataTable->GetText(key); }

    void Fill(const std::string& id, const std::string& password) {
        Login()._IOS_ID->SetText(id);
        Login()._IOS_PW->SetText(password);
    }
    void Confirm() {
        Popup_Common* dialog = TopDialog();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(dialog, nullptr);
        dialog->yes->onClick.Invoke();
        // Half a second of frames, so that what the button started can finish before the caller
        // looks.
        app->RunHeadless(30);
    }
    // From a fresh folder through the panel's join and the nickname to the enter button.
    void JoinAs(const std::string& id, const std::string& password, const std::string& nickname) {
        Start();
        ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
        Fill(id, password);
        Login().TryJoinCustom();
        ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
        Login()._inputField_GuestNickname->SetText(nickname);
        // The nickname request is a routine: it does its work over the following frames, which the
        // wait below provides.
        Login().StartRoutine(Login().Req_Nickname());
        ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    }
    bool Logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SignInTest, AFreshDeviceShowsThePanelAndRefusesShortInputs) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    EXPECT_EQ(Login()._subText->GetText(), TextOf("Join_condition"));
    EXPECT_FALSE(Shown(Login().block)) << "the panel waits for the player";
    EXPECT_FALSE(EnterShown());

    // Each text needs at least four letters, counted as characters and not as bytes. The flag join
    // picks which button is pressed, and refused says whether the panel itself turns the input
    // down or passes it on.
    struct Case {
        const char* id;
        const char* password;
        bool join;
        bool refused;
    } cases[] = {
        {"abcd", "abc", false, true},   {"abc", "abcd", true, true},   {"", "", true, true},
        {"가나다", "abcd", true, true},  // three letters of three bytes each are still three
        {"가나다라", "abc", false, true}, {"abcd", "abcd", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.password);
        Fill(c.id, c.password);
        c.join ? Login().TryJoinCustom() : Login().TryLoginCustom();
        app->RunHeadless(20);
        Popup_Common* dialog = TopDialog();
        ASSERT_NE(dialog, nullptr);
        if (c.refused) {
            EXPECT_EQ(dialog->text_title->GetText(), TextOf("JoinLogin_Error"));
            EXPECT_EQ(dialog->text_contents->GetText(), TextOf("Join_makeError"));
            // Zero also shows that the database could be read, as a failed read would give -1.
            EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 0) << "nothing was asked of the back-end";
        } else {
            // Four and four go on to the back-end, which knows no such account.
            EXPECT_EQ(dialog->text_contents->GetText(), TextOf("Login_wrong"));
            EXPECT_TRUE(PanelShown());
        }
        EXPECT_FALSE(Login().bRunning);
        // The dialog has to be closed before the next case, which would otherwise read the text of
        // this one.
        Confirm();
    }
    EXPECT_FALSE(app->Engine().App().QuitRequested());
}

TEST_F(SignInTest, ASecondPressWhileAJoinRunsDoesNothing) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    Fill("tinker", "brass-and-steam");
    Login().TryJoinCustom();
    // No frame runs between these calls, so the first join is still under way when the others
    // arrive.
    Login().TryJoinCustom();
    Login().TryLoginCustom();
    Login().TryGuestLogin();
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    // Gives a request that should not have been started the time to leave its traces in the counts
    // below.
    app->RunHeadless(30);
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 1);
    // A second join would have met "409" and logged in once more.
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM sessions"), 1);
    EXPECT_EQ(TopDialog(), nullptr);
}

TEST_F(SignInTest, JoiningATakenIdLogsInWithTheSamePassword) {
    struct Case {
        const char* password;
        bool signsIn;
    } cases[] = {{"brass-and-steam", true}, {"wrong-password", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        TempFolder caseFolder;
        // Each case gets a folder of its own, so the account and the stored login of the first do
        // not reach the second.
        dir = caseFolder.Path();
        Start();
        ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
        bool made = false;
        // Made directly at the back-end, so the id is taken although the game itself has stored no
        // login for it.
        app->Backend().CustomSignUp("tinker", "brass-and-steam", [&](const BackendResult& r) { made = r.IsSuccess(); });
        ASSERT_TRUE(RunUntil([&] { return made; }, 10));
        Fill("tinker", c.password);
        // The join is refused because the id exists, and the game then tries a login with the same
        // two texts. Only the password decides how that ends.
        Login().TryJoinCustom();
        if (c.signsIn) {
            ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
            EXPECT_EQ(app->Engine().Settings().GetString(ConstValue::LOGIN_ID), "tinker");
        } else {
            ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }));
            EXPECT_EQ(TopDialog()->text_contents->GetText(), TextOf("Login_wrong"));
            EXPECT_TRUE(PanelShown()) << "the panel is shown again";
            EXPECT_FALSE(Shown(Login().block));
            EXPECT_FALSE(Login().bRunning) << "the player may try again";
        }
        // One player in both cases: falling back to a login must not create a second account.
        EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 1);
        // Ends the game while its folder still exists; caseFolder is destroyed at the end of this
        // round.
        app.reset();
    }
}

TEST_F(SignInTest, ANewPlayerNamesItselfAndTheNextStartSignsInWithoutThePanel) {
    JoinAs("tinker", "brass-and-steam", "Tinker");
    EXPECT_TRUE(Login().IsSignedIn());
    EXPECT_EQ(SaveData::baseData->nickname, "Tinker");
    EXPECT_EQ(SaveData::baseData->curGold, BaseData().curGold) << "a new player's records";
    EXPECT_FALSE(NicknameAsked());
    const std::string userId = Login().nickindate();
    EXPECT_FALSE(userId.empty());
    // The password lives in the owner-only store only.
    EXPECT_EQ(ReadFile(dir / "settings.json").find("brass-and-steam"), std::string::npos);
    EXPECT_EQ(app->Engine().Credentials().GetString(ConstValue::LOGIN_PW), "brass-and-steam");
    EXPECT_FALSE(Logged("brass-and-steam"));
    // Moves the gold away from a new player's amount, so the next start can tell loaded records
    // from fresh ones.
    ASSERT_TRUE(SaveData::baseData->SetGold(-1234));
    // Copied now, because the next start fills SaveData again.
    const auto gold = SaveData::baseData->curGold;
    app->Quit();

    Start();
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    EXPECT_FALSE(PanelShown());
    EXPECT_FALSE(NicknameAsked());
    EXPECT_EQ(SaveData::baseData->nickname, "Tinker");
    EXPECT_EQ(SaveData::baseData->curGold, gold);
    EXPECT_EQ(Login().nickindate(), userId) << "the user id comes from the nickname row";
    // Still one row: signing in again reads the nickname and does not store it a second time.
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM game_rows WHERE table_name = 'nickname'"), 1);
}

TEST_F(SignInTest, AnEmptyNicknameAsksForOne) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    Fill("tinker", "brass-and-steam");
    Login().TryJoinCustom();
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    EXPECT_TRUE(Shown(Login().confirmButton));
    EXPECT_TRUE(Shown(Login().nicknameblock));
    EXPECT_FALSE(Shown(Login().block));
    // The input field was left empty, so the request has to stop before it writes a row.
    Login().StartRoutine(Login().Req_Nickname());
    app->RunHeadless(30);
    EXPECT_EQ(Login()._subText->GetText(), "Insert Nickname");
    EXPECT_TRUE(NicknameAsked());
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM game_rows WHERE table_name = 'nickname'"), 0);
}

TEST_F(SignInTest, ANewPlayerSeesTheDataResetNoticeWhileTheOperatorsFlagIsSet) {
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flag set" : "no flag");
        TempFolder caseFolder;
        dir = caseFolder.Path();
        if (flagged) {
            std::ostringstream out, err;
            // The operator's notice is written to the folder before the game starts, so the first
            // sign-in already finds it. Its title is what marks it as the reset flag.
            ASSERT_EQ(RunAdmin(CommandLine::Parse({"admin", "--data-dir", dir.string(), "notice", "add", "--title",
                                                   "USER_DATA_DELETE", "--content", "1"},
                                                  AdminValuedOptions()),
                               out, err),
                      0)
                << err.str();
        }
        Start();
        ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
        Fill("tinker", "brass-and-steam");
        Login().TryJoinCustom();
        ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
        app->RunHeadless(5);
        // The cast gives null for a popup of another type, so the case without the flag only says
        // that this notice is not on top.
        auto* notice = dynamic_cast<Popup_DeleteNotice*>(PopupController::instance->CurPopupOpen());
        EXPECT_EQ(notice != nullptr, flagged);
        app.reset();
    }
}

TEST_F(SignInTest, AServiceThatCannotOpenIsTriedAgainEveryHalfSecond) {
    // A folder where the database file should be keeps the service from opening.
    fs::create_directories(BackendDatabase::FileIn(dir));
    Start();
    // A second and a half, long enough for several tries at half a second each.
    app->RunHeadless(90);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(TopDialog(), nullptr) << "nothing is shown while it retries";
    EXPECT_FALSE(Login().isBackendInit);
    // Takes the obstacle away while the game runs, so the recovery has to come from the retry and
    // not from a restart.
    fs::remove_all(BackendDatabase::FileIn(dir));
    // The next try is at most half a second (30 frames) away.
    EXPECT_TRUE(RunUntil([&] { return PanelShown(); }, 40));
    EXPECT_TRUE(Login().isBackendInit);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("retrying") != std::string::npos; }),
              1)
        << "said once, not at every try";
}

TEST_F(SignInTest, UserIdIsTheInDateWithoutSeparators) {
    struct Case {
        const char* inDate;
        const char* id;
    } cases[] = {{"2021-06-20T10:11:12.345Z", "20210620T101112345Z"}, {"", ""}, {"20210620T101112345Z", "20210620T101112345Z"}};
    // Drops the dashes, colons and the dot but keeps T and Z: "2021-06-20T10:11:12.345Z" becomes
    // "20210620T101112345Z". A text without separators comes back unchanged, so applying it twice
    // does no harm.
    for (const Case& c : cases) EXPECT_EQ(LoginController::UserIdOf(c.inDate), c.id) << c.inDate;
}

TEST_F(SignInTest, AStoredPlainPasswordIsMovedToTheCredentialStoreOnce) {
    // Creates a real account first, so that the moved password has a login to succeed with.
    JoinAs("tinker", "brass-and-steam", "Tinker");
    app->Quit();
    Start([](GameApp& a) {
        // As an earlier version kept it: the password beside the id in the plain settings.
        a.Engine().Credentials().Delete(ConstValue::LOGIN_PW);
        a.Engine().Settings().SetString(ConstValue::LOGIN_PW, "brass-and-steam");
    });
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    EXPECT_FALSE(PanelShown());
    // Moved means that the plain entry is gone as well; a copy left there would keep the password
    // readable in settings.json.
    EXPECT_FALSE(app->Engine().Settings().Has(ConstValue::LOGIN_PW));
    EXPECT_EQ(ReadFile(dir / "settings.json").find("brass-and-steam"), std::string::npos);
    EXPECT_EQ(app->Engine().Credentials().GetString(ConstValue::LOGIN_PW), "brass-and-steam");
    EXPECT_TRUE(Logged("moved to the credential store"));
    EXPECT_FALSE(Logged("brass-and-steam"));
}

TEST_F(SignInTest, TheGeneratedAccountOfAnEarlierVersionKeepsItsRecords) {
    // An earlier version's profile: a generated account with records and no nickname row.
    Start();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    bool made = false, saved = false;
    // Signs up at the back-end without the panel, so the game keeps neither a login id nor a
    // nickname for this account.
    app->Backend().CustomSignUp("local-0123456789abcdef", "0123456789abcdef0123456789abcdef",
                                [&](const BackendResult& r) { made = r.IsSuccess(); });
    ASSERT_TRUE(RunUntil([&] { return made; }, 10));
    BaseData old;
    // An amount a new player would not have, so records that were replaced by fresh ones would
    // show up below.
    ASSERT_TRUE(old.SetGold(-4321));
    app->Backend().Insert("basedata", BackendParam().Add("data", old.ToJson()),
                          [&](const BackendResult& r) { saved = r.IsSuccess(); });
    ASSERT_TRUE(RunUntil([&] { return saved; }, 10));
    // Its best waves and taken wave rewards are on the server too: a later best or claim
    // rewrites those rows from what the game holds.
    int stored = 0;
    // Chapter 0 with best wave 15; the check after the nickname expects waveindex 15 under key 0.
    app->Backend().Insert("chapterClearedWave", BackendParam().Add("wave", "0_15_1234;"),
                          [&](const BackendResult& r) { stored += r.IsSuccess(); });
    // Chapter 0 stands before the tilde and the taken rewards after it, so this text reads back as
    // the list 5, 10.
    app->Backend().Insert("chapter_clear_reward", BackendParam().Add("rewardedlist", "0~5_10_;"),
                          [&](const BackendResult& r) { stored += r.IsSuccess(); });
    // Each successful insert adds one, so 2 means that both rows are stored before the game is
    // ended.
    ASSERT_TRUE(RunUntil([&] { return stored == 2; }, 10));
    app.reset();
    // The account is handed over under its old keys before the boot, so the sign-in can use it
    // without showing the panel.
    Start([](GameApp& a) {
        a.Engine().Credentials().SetString(SignInCredentials::kOldAccountIdKey, "local-0123456789abcdef");
        a.Engine().Credentials().SetString(SignInCredentials::kOldAccountPasswordKey, "0123456789abcdef0123456789abcdef");
    });
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(SaveData::baseData->curGold, old.curGold) << "the records it had stay";
    Login()._inputField_GuestNickname->SetText("Veteran");
    Login().StartRoutine(Login().Req_Nickname());
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    // Asked again after the nickname, because a new nickname must not give an existing account a
    // new player's records.
    EXPECT_EQ(SaveData::baseData->curGold, old.curGold);
    const ChapterData* best = SaveData::dic_chapterClearedWave.Find(0);
    ASSERT_NE(best, nullptr) << "the best waves are read after the nickname";
    EXPECT_EQ(best->waveindex, 15);
    const std::vector<int>* taken = SaveData::dic_chapterClearedReward.Find(0);
    ASSERT_NE(taken, nullptr) << "the taken wave rewards are read after the nickname";
    EXPECT_EQ(*taken, (std::vector<int>{5, 10}));
    // The account now sits under the ordinary login id and the old keys are removed, so later
    // starts sign in like any joined player.
    EXPECT_EQ(app->Engine().Settings().GetString(ConstValue::LOGIN_ID), "local-0123456789abcdef");
    EXPECT_FALSE(app->Engine().Credentials().Has(SignInCredentials::kOldAccountIdKey));
    EXPECT_FALSE(app->Engine().Credentials().Has(SignInCredentials::kOldAccountPasswordKey));
    EXPECT_FALSE(Logged("0123456789abcdef0123456789abcdef"));
}

TEST_F(SignInTest, AGuestComesBackByItsTokenUntilItIsDeleted) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return PanelShown(); }));
    // Takes no id or password, so the panel's inputs are left alone.
    Login().TryGuestLogin();
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    EXPECT_FALSE(PanelShown());
    Login()._inputField_GuestNickname->SetText("Drifter");
    Login().StartRoutine(Login().Req_Nickname());
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    EXPECT_FALSE(app->Engine().Settings().Has(ConstValue::LOGIN_ID)) << "a guest keeps no id";
    app->Quit();

    Start();
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(SaveData::baseData->nickname, "Drifter");
    // Still one player: the second start came back to the same guest and did not make a new one.
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 1);
    // After this the stored guest login must no longer sign anyone in, which the panel at the next
    // start shows.
    Login().DeleteUser();
    app->Quit();

    Start();
    EXPECT_TRUE(RunUntil([&] { return PanelShown(); }));
}

TEST_F(SignInTest, ThePlatformRouteSignsUpOnceAndLogsInAfterwards) {
    Start(Federation);
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    EXPECT_FALSE(PanelShown());
    Login()._inputField_GuestNickname->SetText("Pilot");
    Login().StartRoutine(Login().Req_Nickname());
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    // Platform accounts share the players table with the others and are told apart by the prefix
    // of their custom_id.
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM players WHERE custom_id LIKE 'google:%'"), 1);
    EXPECT_FALSE(app->Engine().Settings().Has(ConstValue::LOGIN_ID));
    // A returning platform user keeps its settings.
    app->Engine().Settings().SetInt("Marker", 1);
    app->Quit();

    Start(Federation);
    ASSERT_TRUE(RunUntil([&] { return EnterShown(); }));
    EXPECT_EQ(SaveData::baseData->nickname, "Pilot");
    EXPECT_EQ(app->Engine().Settings().GetInt("Marker"), 1);
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 1);
}

TEST_F(SignInTest, APlatformUserNewToTheGameStartsFromEmptySettings) {
    Start();
    // This start only plants the settings and signs nobody in, so the platform user of the next
    // start is new to the back-end.
    app->Engine().Settings().SetInt("Marker", 1);
    app->Engine().Settings().SetString("Renderer", "software");
    app->Quit();
    Start(Federation);
    ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
    // The entry of whoever used the machine before is gone, while keys that belong to the machine,
    // such as the renderer, are left in place.
    EXPECT_FALSE(app->Engine().Settings().Has("Marker"));
    EXPECT_EQ(app->Engine().Settings().GetString("Renderer"), "software") << "the machine's own keys stay";
}

TEST_F(SignInTest, APlatformSignInTurnedDownTriesAgainOrQuitsWithoutSaving) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "close");
        TempFolder caseFolder;
        dir = caseFolder.Path();
        // Has to be set before the start. It builds a new platform object, so each case begins
        // with a sign-in that is turned down.
        IAPController::signInFactory = [] { return std::make_shared<HesitantPlatform>(); };
        Start(Federation);
        ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }));
        EXPECT_EQ(TopDialog()->text_title->GetText(), TextOf(E_LocalizeKey::LoginFail_title));
        EXPECT_EQ(TopDialog()->text_contents->GetText(), TextOf(E_LocalizeKey::LoginFail_contents));
        if (retry) {
            // The yes button asks the platform a second time, and this time HesitantPlatform hands
            // out a token.
            Confirm();
            ASSERT_TRUE(RunUntil([&] { return NicknameAsked(); }));
            EXPECT_FALSE(app->Engine().App().QuitRequested());
        } else {
            // The close button is the other way out: the game asks to quit, and as nobody signed
            // in there must be nothing to save and no player created.
            TopDialog()->close->onClick.Invoke();
            app->RunHeadless(5);
            EXPECT_TRUE(app->Engine().App().QuitRequested());
            EXPECT_TRUE(Login().bDontSaveData);
            EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 0);
        }
        app.reset();
    }
}

TEST_F(SignInTest, ASecondProgramSigningInToTheAccountEndsTheFirst) {
    JoinAs("tinker", "brass-and-steam", "Tinker");
    ASSERT_EQ(TopDialog(), nullptr);
    // The second copy of the game runs in a process of its own on the same data folder and signs
    // in with the stored id and password.
    const std::string command = std::string("'") + BRASSHOLD_BINARY + "' --headless --frames 120 --data-dir '" +
                                dir.string() + "' --assets '" BRASSHOLD_SOURCE_DIR "/assets' >/dev/null 2>&1";
    // Blocks until the second program has ended. The first game runs no frame in that time, so it
    // can notice the newer connection only in the wait below.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // 1200 frames, twenty seconds at 60 frames a second and twice the usual limit, as the watch
    // for another connection does not look at every frame.
    ASSERT_TRUE(RunUntil([&] { return TopDialog() != nullptr; }, 60 * 20));
    EXPECT_EQ(TopDialog()->text_title->GetText(), TextOf(E_LocalizeKey::LoginWarning_title));
    EXPECT_EQ(TopDialog()->text_contents->GetText(), TextOf(E_LocalizeKey::LoginWarning_contents));
    EXPECT_TRUE(Login().bDontSaveData) << "the records belong to the newer connection now";
    // The dialog leaves no way to play on: confirming it ends the game.
    Confirm();
    EXPECT_TRUE(app->Engine().App().QuitRequested());
}

TEST_F(SignInTest, AnUnattendedRunOnAFreshFolderSignsInAsANamedGuest) {
    // No hook, and no player at the screen: the sign-in has to get through without the panel and
    // without asking for a nickname.
    Start({}, false);
    ASSERT_TRUE(RunUntil([&] { return Login().IsSignedIn(); }));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(SaveData::baseData->nickname, LoginController::kUnattendedNickname);
    app->Quit();
    Start({}, false);
    ASSERT_TRUE(RunUntil([&] { return Login().IsSignedIn(); }));
    // An unattended run must find its earlier guest again, or repeated runs on one folder would
    // each add a player.
    EXPECT_EQ(Count(dir, "SELECT count(*) FROM players"), 1) << "the same guest comes back";
}

}  // namespace
