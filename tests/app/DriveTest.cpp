/*
 * Tests drive scripts at three depths. Parser tests turn text into a DriveScript and look at its
 * steps or its error. Command tests feed a script to RunDrive in this process and read the exit
 * code and both output streams. Runner tests keep one DriveRunner over several Play calls, and in
 * between reach into its engine, the static SaveData records and the shared ServerClock to arrange
 * or read what the script does not. The game's state lives on from one Play to the next, so the
 * order of those calls matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../TempFolder.h"
#include "app/BattleSession.h"
#include "app/CommandLine.h"
#include "app/DriveCommand.h"
#include "app/DriveRunner.h"
#include "app/DriveScript.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "player/FuelCharge.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "core/ConstValue.h"
#include "ui/PopupBase.h"
#include "ui/Utils.h"

namespace {

struct DriveRun {
    int rc = -1;
    std::string out, err;
};

// `brasshold drive --script -` with the script on standard input, in this process.
DriveRun Drive(const std::string& script, const std::filesystem::path& dataDir, std::vector<std::string> extra = {}) {
    // The extra options go last, behind the fixed ones that every run needs.
    std::vector<std::string> args = {"drive", "--script", "-", "--data-dir", dataDir.string(),
                                     "--assets", BRASSHOLD_SOURCE_DIR "/assets"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::istringstream in(script);
    std::ostringstream out, err;
    DriveRun r;
    // The list names the options that are followed by a value. A flag such as --json is not in it,
    // so the word after a flag is not swallowed.
    r.rc = RunDrive(CommandLine::Parse(args, {"script", "data-dir", "assets", "seed"}), in, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// A script that does not parse is reported here and comes back empty, so the caller goes on
// without dereferencing a missing one.
DriveScript Parsed(const std::string& text) {
    std::string error;
    auto script = DriveScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script ? *script : DriveScript{};
}

DriveOptions Options(const std::filesystem::path& dir) {
    DriveOptions o;
    o.dataDir = dir;
    o.assetsDir = BRASSHOLD_SOURCE_DIR "/assets";
    return o;
}

// Every line waits for something on screen instead of a fixed time. The background alone is not
// enough, because the loading dots may still cover the lobby when it appears. It begins in the
// intro, so it can be played again after a restart.
constexpr const char* kEnterLobby =
    "until enterButton timeout 20s\n"
    "tap enterButton\n"
    "until WorldCanvas/Background timeout 10s\n"
    "until LoadingCanvas/loading hidden timeout 10s\n";

TEST(DriveScriptTest, BadLinesAreReportedWithTheirNumberBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* wanted;
    } cases[] = {
        {"frobnicate", "line 1: unknown command \"frobnicate\""},
        {"wait 3s\n\n# note\nwait soon", "line 4: wait takes a time with its unit"},
        {"wait -2s", "line 1: wait takes a time such as"},
        {"until enterButton sideways", "line 1: usage: until TARGET"},
        {"until enterButton timeout 10", "line 1: timeout takes a time with its unit"},
        {"tap text:Enter", "line 1: text: takes a quoted text"},
        {"tap at:12", "line 1: at: takes a canvas point"},
        {"tap a//b", "is not a scene path"},
        {"tap \"Enter", "line 1: a quoted text is not closed"},
        {"type field hello", "type takes its text in quotes"},
        {"expect enterButton shiny", "line 1: usage: expect TARGET"},
        {"expect-record base.curGold >> 5", "takes one of == != < <= > >="},
        {"expect-record base.nickname < \"a\"", "a text is compared only with == or !="},
        {"expect-record base.curGold == lots", "compares with a number"},
        {"advance-clock 3 days", "usage: advance-clock"},
        {"bot clever", "bot takes greedy, idle or off"},
        {"key enter", "key takes back, return or backspace"},
        {"admin", "usage: admin ARGS"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DriveScript::Parse(c.script, error)) << c.script;
        EXPECT_NE(error.find(c.wanted), std::string::npos) << c.script << " -> " << error;
    }
}

TEST(DriveScriptTest, ReadsEveryCommandWithItsNumbersAndTheHeaderComments) {
    const DriveScript s = Parsed(
        "# data: fresh\n"
        "# a note without a name\n"
        "wait 30   # half a second\n"
        "wait 2.5s\n"
        "until text:\"Press \\\"Go\\\"\" hidden timeout 1m\n"
        "drag Grid/.../Block_0 at:100.5,200\n"
        "scroll List 0 -300\n"
        "expect-record base.curGold >= 1000\n"
        "advance-clock 25h\n"
        "admin notice add --title \"Two words\" --content x\n");
    // Ten lines went in; the two that hold only a comment make no step.
    ASSERT_EQ(s.steps.size(), 8u);
    // "# data: fresh" has a name before its colon and becomes a header entry; the plain note has
    // none and is dropped.
    EXPECT_EQ(s.header, (std::vector<std::pair<std::string, std::string>>{{"data", "fresh"}}));
    // A bare number is a count of frames, while a time is converted at 60 frames a second: 2.5s
    // gives 150 and 1m gives 3600.
    EXPECT_EQ(s.steps[0].frames, 30u);
    // The source kept for messages is the command without its trailing comment.
    EXPECT_EQ(s.steps[0].source, "wait 30");
    EXPECT_EQ(s.steps[1].frames, 150u);
    EXPECT_EQ(s.steps[2].targets[0].kind, DriveTarget::Kind::Text);
    EXPECT_EQ(s.steps[2].targets[0].value, "Press \"Go\"");
    EXPECT_EQ(s.steps[2].word, "hidden");
    EXPECT_EQ(s.steps[2].frames, 3600u);
    EXPECT_EQ(s.steps[3].targets[1].kind, DriveTarget::Kind::At);
    EXPECT_FLOAT_EQ(s.steps[3].targets[1].at.x, 100.5f);
    EXPECT_FLOAT_EQ(s.steps[4].delta.y, -300.0f);
    // The sixth step stands on the eighth line of the text, since the two comment lines before it
    // are counted.
    EXPECT_EQ(s.steps[5].line, 8);
    EXPECT_EQ(s.steps[6].clock, std::chrono::hours(25));
    // The quotes only group: "Two words" arrives as one argument without them.
    EXPECT_EQ(s.steps[7].args, (std::vector<std::string>{"notice", "add", "--title", "Two words", "--content", "x"}));
}

TEST(DriveCommandTest, ABadScriptExitsWithTwoBeforeTheGameBoots) {
    TempFolder folder;
    const auto dir = folder / "never-created";
    // The second script has a good first line, yet nothing of it may run, as the whole text is
    // parsed first. The screenshot line is refused in a run that was not given --window.
    for (const char* script : {"frobnicate\n", "until enterButton\ntap\n", "screenshot shot.png\n"}) {
        const DriveRun r = Drive(script, dir);
        EXPECT_EQ(r.rc, 2) << script;
        EXPECT_NE(r.err.find("line"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir)) << "the game booted for " << script;
    }
}

TEST(DriveCommandTest, TheIntroEnterButtonLeadsToTheWorldScene) {
    TempFolder folder;
    const DriveRun r = Drive("until text:\"Enter\"\ntap text:\"Enter\"\nwait 3s\ndump\n", folder.Path());
    ASSERT_EQ(r.rc, 0) << r.err;
    // Without --json the dump is all that standard output holds, so the whole of it parses as one
    // document.
    const auto dump = nlohmann::json::parse(r.out);
    EXPECT_EQ(dump["scene"], "WorldScene");
    // A first visit to the lobby opens the intro cartoon once the loading dots are over.
    EXPECT_EQ(dump["popups"], nlohmann::json::array({"Intro"}));
    EXPECT_EQ(dump["records"]["level"], 1);
    EXPECT_EQ(dump["records"]["deck"].size(), static_cast<std::size_t>(ConstValue::GAMESTART_DECK_LIMIT));
    // Nothing of the intro's canvas may be left among the elements once the scene has changed.
    for (const auto& e : dump["elements"]) EXPECT_EQ(e["path"].get<std::string>().find("IntroCanvas"), std::string::npos);
}

TEST(DriveCommandTest, AnUnknownTargetFailsItsLineWithTheCandidatesAndADump) {
    TempFolder folder;
    // The third line is the one to fail: the first two bring up the button, so there are
    // candidates to name, and the long wait at the end must not be reached.
    const DriveRun r = Drive("until enterButton timeout 20s\nwait 2\ntap nosuchthing\nwait 60\n", folder.Path(), {"--json"});
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("line 3 failed: tap nosuchthing"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("candidates:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("IntroCanvas/enterButton (button, \"Enter\", interactable)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\"scene\": \"IntroScene\""), std::string::npos) << r.err;
    // One JSON line per command run, the failed one last; the line after it never ran.
    std::istringstream lines(r.out);
    std::string line, last;
    int count = 0;
    while (std::getline(lines, line)) {
        last = line;
        ++count;
    }
    EXPECT_EQ(count, 3);
    const auto failed = nlohmann::json::parse(last);
    EXPECT_EQ(failed["line"], 3);
    EXPECT_EQ(failed["ok"], false);
}

TEST(DriveCommandTest, AFailedExpectationSaysWhatItSaw) {
    TempFolder folder;
    struct Case {
        std::string line;
        std::string wanted;
    } cases[] = {
        {"expect enterButton/Text text \"Leave\"", "shows \"Enter\", not \"Leave\""},
        {"expect enterButton hidden", "enterButton is on screen"},
        {"expect IntroCanvas/Logo interactable", "does not take input"},
        {"expect-record base.curGold < 10", "base.curGold is 100000, expected < 10"},
        {"expect-record base.noSuchField == 1", "the records hold no field base.noSuchField"},
        {"until enterButton hidden timeout 0.5s", "enterButton is still on screen after 0.5"},
    };
    // Each case boots the game anew on the same folder. The cases only look at the screen and the
    // records, so none disturbs the next, and the line under test is always the third.
    for (const Case& c : cases) {
        // Signed in and the records loaded.
        const DriveRun r = Drive(std::string("until text:\"Enter\" timeout 20s\nwait 1s\n") + c.line + "\n", folder.Path());
        EXPECT_EQ(r.rc, 1) << c.line;
        EXPECT_NE(r.err.find("line 3 failed"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.wanted), std::string::npos) << c.line << "\n" << r.err;
    }
}

// An input field on the lobby's canvas, as a sign-in or nickname panel puts one.
void AddField(engine::Engine& eng) {
    // The lookup is dereferenced at once, so the lobby has to be open before this is called.
    engine::SceneObject& canvas = *eng.FindObject("WorldCanvas");
    engine::SceneObject& field = canvas.CreateChild("nicknameInput");
    field.GetTransform().SetSize({400, 80});
    field.AddComponent<engine::Image>();
    auto& input = field.AddComponent<engine::InputField>();
    engine::SceneObject& label = field.CreateChild("Text");
    label.GetTransform().SetSize({400, 80});
    input.SetTextComponent(&label.AddComponent<engine::Text>());
}

TEST(DriveRunnerTest, TypeFillsAnInputFieldHeadlessAndInTheWindow) {
    // Text takes another way in the window, through SDL's events, so the same script has to give
    // the same field content in both modes.
    for (const bool window : {false, true}) {
        TempFolder folder;
        // Has to be set before the runner starts SDL, which picks its video driver at
        // initialisation. It lets the window round run on a machine without a display.
        if (window) ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        DriveOptions options = Options(folder.Path());
        options.window = window;
        std::ostringstream out, err;
        DriveRunner runner(options, out, err);
        ASSERT_EQ(runner.Play(Parsed(kEnterLobby)), 0) << err.str();
        // Added between two Play calls: the canvas exists only after the first, and the second
        // types into the field.
        AddField(runner.Engine());
        // Longer than one SDL text event, with a Korean letter across the cut.
        EXPECT_EQ(runner.Play(Parsed("type nicknameInput \"Brass Hold of the long names 한글\"\n"
                                     "expect nicknameInput text \"Brass Hold of the long names 한글\"\n")),
                  0)
            << (window ? "window: " : "headless: ") << err.str();
    }
}

TEST(DriveRunnerTest, ScrollAndDragMoveAListByTheirDistance) {
    TempFolder folder;
    std::ostringstream out, err;
    DriveRunner runner(Options(folder.Path()), out, err);
    // Stops at the intro, so that the two settings below are stored before the lobby opens.
    ASSERT_EQ(runner.Play(Parsed("until enterButton timeout 20s\n")), 0) << err.str();
    // A returning player: no first-visit popup comes over the list.
    runner.Engine().Settings().SetInt("Intro_Cartoon", 1);
    runner.Engine().Settings().SetInt("Tutorial", 1);
    // The enter button is already showing, so the first wait of this script is met at once.
    ASSERT_EQ(runner.Play(Parsed(kEnterLobby)), 0) << err.str();
    // The day's gift, which comes over it at once, is closed untaken.
    ASSERT_EQ(runner.Play(Parsed("until Popup_DailyReward/.../close timeout 3s\ntap Popup_DailyReward/.../close\n"
                                 "until Popup_DailyReward/... hidden timeout 3s\n")),
              0)
        << err.str();
    engine::SceneObject& view = runner.Engine().FindObject("WorldCanvas")->CreateChild("chapterList");
    view.GetTransform().SetSize({400, 300});
    view.AddComponent<engine::Image>();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.movement = engine::ScrollView::Movement::Unrestricted;
    scroll.horizontal = false;
    engine::SceneObject& content = view.CreateChild("Content");
    // Content of 1200 in a view of 300 leaves 900 to move through, well above the distances used
    // below.
    content.GetTransform().SetSize({400, 1200});
    scroll.SetContent(&content);
    engine::SceneObject& row = content.CreateChild("row0");
    row.GetTransform().SetSize({400, 100});
    row.AddComponent<engine::Image>();
    // All later checks are relative to this position, so it is taken after the content is in place
    // and before anything moves it.
    const float start = content.GetTransform().LocalPosition().y;
    // The target is a row inside the list, not the list itself: the runner has to find the scroll
    // view above it. The "..." stands for the Content object in between.
    ASSERT_EQ(runner.Play(Parsed("scroll chapterList/.../row0 0 150\n")), 0) << err.str();
    EXPECT_NEAR(content.GetTransform().LocalPosition().y - start, 150.0f, 1.0f);
    // A scroll has to end at rest. A second later, 60 frames on, the list may not have moved by
    // more than the tolerance.
    ASSERT_EQ(runner.Play(Parsed("wait 1s\n")), 0);
    EXPECT_NEAR(content.GetTransform().LocalPosition().y - start, 150.0f, 1.0f) << "the scroll glided on";
    // A drag lets go while moving: the list follows it all the way and may glide on.
    ASSERT_EQ(runner.Play(Parsed("drag at:360,700 at:360,600\n")), 0) << err.str();
    // The list stood at about 150 and the pointer went from 700 to 600, so it comes to about 50.
    // Gliding on only lowers that further, so an upper bound of 51 is enough and no exact value
    // can be asked for.
    EXPECT_LT(content.GetTransform().LocalPosition().y - start, 51.0f);
    // The background has no scroll view above it, so Play reports the failed line with 1. The err
    // stream gathers the text of every Play, which is why the message is searched for.
    EXPECT_EQ(runner.Play(Parsed("scroll WorldCanvas/Background 0 10\n")), 1);
    EXPECT_NE(err.str().find("is not in a scroll view"), std::string::npos);
}

TEST(DriveRunnerTest, AdvanceClockMovesTheServerClockAndTheFuelCharge) {
    TempFolder folder;
    std::ostringstream out, err;
    DriveRunner runner(Options(folder.Path()), out, err);
    ASSERT_EQ(runner.Play(Parsed(kEnterLobby)), 0) << err.str();
    ASSERT_TRUE(SaveData::baseData);
    BaseData& base = *SaveData::baseData;
    ASSERT_TRUE(base.SetFuel(-ConstValue::FUEL_VALUE_PER_STAGE * 2, false));
    const int spent = base.curFuel;
    const std::int64_t before = ServerClock::Shared().Now();

    // A first calculation before the clock moves shows that the gain further down comes from the
    // moved clock alone.
    FuelCharge::Cal_FuelChargeTime();
    EXPECT_EQ(base.curFuel, spent) << "no time has passed yet";

    // Two charge periods and a half.
    ASSERT_EQ(runner.Play(Parsed("advance-clock " + std::to_string(ConstValue::FUEL_CHARGE_TIME * 5 / 2) + "s\n")), 0)
        << err.str();
    const double moved = TimeTicks::ToSeconds(ServerClock::Shared().Now() - before);
    // The lower bound is the shift itself; the 30 seconds above it allow for the real time that
    // passes while the step is played.
    EXPECT_GE(moved, ConstValue::FUEL_CHARGE_TIME * 2.5);
    EXPECT_LT(moved, ConstValue::FUEL_CHARGE_TIME * 2.5 + 30);
    FuelCharge::Cal_FuelChargeTime();
    // Only whole periods count: the half one left over adds no third unit.
    EXPECT_EQ(base.curFuel, spent + 2);

    // A fresh server time from the back-end carries the shift too.
    const std::int64_t carried = ServerClock::Shared().Now();
    ServerClock::Shared().GetServerTime(true);
    // A few frames for the answer to the request above to come in. A clock that had lost its shift
    // would fall back by two and a half charge periods.
    ASSERT_EQ(runner.Play(Parsed("wait 2\n")), 0);
    EXPECT_LT(std::abs(TimeTicks::ToSeconds(ServerClock::Shared().Now() - carried)), 30.0);
    EXPECT_EQ(runner.Play(Parsed("expect-record base.curFuel == " + std::to_string(spent + 2) + "\n")), 0) << err.str();
}

TEST(DriveRunnerTest, RestartKeepsTheRecordsAndTheMovedClock) {
    TempFolder folder;
    std::ostringstream out, err;
    DriveRunner runner(Options(folder.Path()), out, err);
    ASSERT_EQ(runner.Play(Parsed(kEnterLobby)), 0) << err.str();
    ASSERT_TRUE(SaveData::baseData->SetGold(1234));
    // The balance is read back instead of being taken as 1234, and kept as a plain number because
    // the restart loads the records again.
    const std::int64_t gold = SaveData::baseData->curGold;
    const std::int64_t before = ServerClock::Shared().Now();
    // The restart leads back to the intro, so the way into the lobby is played a second time
    // before the records are compared.
    const std::string script = std::string("advance-clock 25h\nrestart\n") + kEnterLobby +
                               "expect-record base.curGold == " + std::to_string(gold) + "\n";
    ASSERT_EQ(runner.Play(Parsed(script)), 0) << err.str();
    // 25 hours are 90000 seconds; a restart that set the clock back to real time would leave the
    // difference near zero.
    EXPECT_GE(TimeTicks::ToSeconds(ServerClock::Shared().Now() - before), 25 * 3600.0);
}

TEST(DriveRunnerTest, AChapterOneBattleEnteredAsSimulateDoesEndsOnAClaimedResult) {
    TempFolder folder;
    std::ostringstream out, err;
    DriveRunner runner(Options(folder.Path()), out, err);
    // Booted by hand instead of by a first Play, because Enter needs a running App.
    ASSERT_TRUE(runner.Boot());
    BattleSetup setup;
    // The index counts from 0, so this is chapter 1, whose record the script later reads as
    // chapters.0.
    setup.chapterIndex = 0;
    setup.throughScreen = true;
    std::string error;
    ASSERT_TRUE(BattleSession::Enter(runner.App(), setup, error)) << error;
    // Dereferences the records, so it has to come after Enter has succeeded; it is the base for
    // the gain checked at the end.
    const std::int64_t goldBefore = SaveData::baseData->curGold;
    // A first win of chapter 1 reaches level 4: three level-ups, each closed before the bar goes on.
    const std::string levelUp =
        "until Popup_Levelup/.../CloseButton timeout 10s\n"
        "tap Popup_Levelup/.../CloseButton\n";
    // The claim button is already found while the level-up popups are open, so they are closed
    // before it is tapped, and the bot is switched off first to keep it from acting alongside the
    // taps. Three level-ups take level 1 to level 4; the two seconds of waiting and the hidden
    // CloseButton show that no fourth follows.
    const std::string script = "bot greedy\n"
                               "until Popup_Result/.../claim timeout 900s\n"
                               "bot off\n" +
                               levelUp + levelUp + levelUp +
                               "wait 2s\n"
                               "expect Popup_Levelup/.../CloseButton hidden\n"
                               "expect Popup_Result/.../claim interactable\n"
                               "tap Popup_Result/.../claim\n"
                               "until WorldCanvas/Background timeout 20s\n"
                               "expect-record base.userLevel == 4\n"
                               "expect-record chapters.0.wave == 12\n";
    ASSERT_EQ(runner.Play(Parsed(script)), 0) << err.str();
    EXPECT_GT(SaveData::baseData->curGold, goldBefore);
    // Going back to the lobby must not leave the claimed reward unsaved.
    EXPECT_FALSE(PopupBase::HasUnsavedChanges());
}

}  // namespace
