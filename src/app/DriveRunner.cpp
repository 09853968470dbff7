/*
 * Plays a parsed script against a live GameApp, one step at a time, and stops at the first that
 * fails. Play hands each step to Execute, whose handlers look up targets in a fresh scan of the
 * screen, send input through Pointer, TypeText or PressKey, and advance the game with Step. Each
 * handler returns an Outcome, which Play turns into a JSON line, an error report or nothing. The
 * game can be torn down and booted again in mid-script, so the shifted clock, the fault rules and
 * the data folder belong to the runner and not to the game. Handlers need a booted game.
 */
#include "app/DriveRunner.h"

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/AdminCommand.h"
#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/RecordView.h"
#include "app/ScreenDump.h"
#include "app/TargetFinder.h"
#include "battle/GameController.h"
#include "battle/bots/BattleDriver.h"
#include "battle/bots/GreedyBot.h"
#include "battle/bots/IdleBot.h"
#include "engine/Application.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiScanner.h"
#include "platform/DesktopClient.h"
#include "online/LoginController.h"
#include "online/SignInCredentials.h"
#include "player/SaveData.h"

using nlohmann::ordered_json;

namespace {

// Moves of a drag or scroll: one a frame, enough for the pointer to pass every drag threshold on
// the way and for a scroll view to follow.
constexpr int kGestureMoves = 8;
// A scroll holds still this long before it lets go, so that the list does not glide on past the
// distance asked for: a scroll view's speed follows the pointer's with a lag of a few frames.
constexpr int kScrollHoldFrames = 40;

ordered_json Point(engine::Vec2 p) { return {{"x", p.x}, {"y", p.y}}; }

// A scan may match a part inside a control, such as a label, so the component is looked for on the
// object and then on each parent up to the root. The nearest one wins; a null object gives null.
template <typename T>
T* InSelfOrAbove(engine::SceneObject* o) {
    for (; o; o = o->Parent())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

// Formats a record value for a message. Texts get plain quotes without escapes, and other values
// appear as JSON.
std::string Shown(const ordered_json& v) { return v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump(); }

}  // namespace

// The data folder is settled once, so that Boot and the admin step work on the same one. Rules
// that do not parse are skipped without a word here; RunDrive has already reported them for a
// command-line run.
DriveRunner::DriveRunner(DriveOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {
    dataDir_ = options_.dataDir.empty() ? engine::Paths::DefaultDataDir() : options_.dataDir;
    faults_ = std::make_shared<BackendFaults>();
    for (const std::string& faultText : options_.backendFaults) {
        std::string error;
        if (auto rule = BackendFaults::Parse(faultText, error)) faults_->Add(*rule);
    }
}

// Defined here because the header only forward-declares GameApp and DesktopClient, and their
// unique_ptr members need the complete types to be destroyed. After Run this finds no game and
// does nothing.
DriveRunner::~DriveRunner() { Shutdown(); }

// Valid only while a game is booted, since app_ is null before Boot and after Shutdown.
engine::Engine& DriveRunner::Engine() { return app_->Engine(); }

// Does nothing when a game is already running, which lets Run and Play both call it. A failed boot
// leaves app_ null, the same state as before the call.
bool DriveRunner::Boot() {
    if (app_) return true;
    GameOptions game;
    game.dataDir = dataDir_;
    game.assetsDir = options_.assetsDir;
    game.seed = options_.seed;
    // A driven run replays from its seed in the window too.
    game.headless = true;
    // The game gets a pointer to the runner's clock, so a shift made by advance-clock outlives a
    // restart. The clock_ member is declared before app_ and is therefore destroyed after it.
    game.clock = &clock_;
    game.faults = faults_;
    game.developer = options_.developer;
    game.playerSignsIn = options_.playerSignsIn;
    app_ = std::make_unique<GameApp>(game);
    if (options_.window) {
        platform::ClientOptions window;
        window.sound = false;
        // On a restart this replaces the client of the previous game, which Shutdown has detached
        // but not destroyed.
        client_ = std::make_unique<platform::DesktopClient>(window);
        // The window opens before the first scene, as the game's own start does.
        if (!client_->Open(app_->Engine())) {
            err_ << "brasshold drive: " << client_->Error() << "\n";
            // Both are dropped so that Shutdown and a later Boot do not take the half-started game
            // for a running one.
            client_.reset();
            app_.reset();
            return false;
        }
        // getenv returns null for an unset variable, which must not reach the std::string
        // constructor; an unset driver counts as a visible window.
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        const std::string name = driver ? driver : "";
        // A window nobody can see need not keep to the clock.
        paced_ = name != "offscreen" && name != "dummy";
    }
    app_->Boot();
    // The script starts on the first frame a player would see, after the scene's first update.
    Step(1);
    return true;
}

// Order matters: the game quits while its engine still exists, the window lets go of that engine,
// and only then is the engine destroyed with the app. A second call returns at once.
void DriveRunner::Shutdown() {
    if (!app_) return;
    app_->Quit();
    if (client_) client_->Detach();
    app_.reset();
}

bool DriveRunner::Reboot(std::string& error) {
    Shutdown();
    if (!Boot()) {
        error = "the game did not start again";
        return false;
    }
    return true;
}

// A missing game counts as one that has quit, so Step and the waiting loops stop instead of using
// a null app_.
bool DriveRunner::QuitRequested() { return !app_ || app_->Engine().App().QuitRequested(); }

// Ends early when the game asks to quit, so fewer frames than requested may run. The window and
// the headless engine both advance by a fixed step, which keeps a run independent of real time.
void DriveRunner::Step(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !QuitRequested(); ++i) {
        if (client_)
            client_->StepFixed(app_->Engine(), paced_);
        else
            app_->Engine().Step(engine::Engine::kFixedStep);
    }
}

// Play writes its failure dump before it returns, so the game may be shut down here whatever the
// result.
int DriveRunner::Run(const DriveScript& script) {
    if (!Boot()) return 1;
    const int rc = Play(script);
    Shutdown();
    return rc;
}

int DriveRunner::Play(const DriveScript& script) {
    if (!Boot()) return 1;
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DriveStep& step = script.steps[i];
        // Looked at before each step, so a game that quits during the last line does not fail the
        // script, while any line after the quit does. That includes restart, which never gets to
        // run then.
        if (QuitRequested()) {
            err_ << "brasshold drive: line " << step.line << ": " << step.source << "\n  the game has quit\n";
            return 1;
        }
        Outcome outcome = Execute(step);
        if (options_.json) {
            ordered_json line;
            line["line"] = step.line;
            line["command"] = step.source;
            line["ok"] = outcome.ok;
            // The report is merged into the top level of the line, as in {"line":3,"command":"tap
            // gameStart","ok":true,"path":...}. A handler must not use line, command, ok or error
            // as a report key, or it would replace or be replaced by these.
            for (auto& [key, value] : outcome.report.items()) line[key] = value;
            if (!outcome.ok) line["error"] = outcome.message;
            out_ << line.dump() << "\n";
        }
        if (!outcome.ok) {
            err_ << "brasshold drive: line " << step.line << " failed: " << step.source << "\n  " << outcome.message
                 << "\n";
            if (!outcome.candidates.empty()) {
                err_ << "  candidates:\n";
                for (const std::string& c : outcome.candidates) err_ << "    " << c << "\n";
            }
            // After a failed restart there is no game left to dump.
            if (app_) err_ << ScreenDump::Take(app_->Engine()).dump(2) << "\n";
            return 1;
        }
    }
    out_.flush();
    return 0;
}

DriveRunner::Outcome DriveRunner::Execute(const DriveStep& step) {
    using Op = DriveStep::Op;
    switch (step.op) {
        case Op::Wait: return Wait(step);
        case Op::Until: return Until(step);
        case Op::Tap: return Tap(step);
        case Op::Drag: return Drag(step);
        case Op::Scroll: return Scroll(step);
        case Op::Type: return Type(step);
        case Op::Key: return Key(step);
        case Op::Expect: return Expect(step);
        case Op::ExpectRecord: return ExpectRecord(step);
        case Op::AdvanceClock: return AdvanceClock(step);
        case Op::Dump: return Dump(step);
        case Op::Screenshot: return Screenshot(step);
        case Op::Bot: return Bot(step);
        case Op::Restart: return Restart(step);
        case Op::Admin: return Admin(step);
        case Op::BackendFault: {
            std::string error;
            // The result is dereferenced unchecked because ParseLine has already refused a rule
            // that does not parse. The game shares this object, so the rule needs no restart.
            faults_->Add(*BackendFaults::Parse(step.text, error));
            return {};
        }
    }
    // Reached only by an Op value that has no case above; a new command needs both a branch in
    // ParseLine and a case here.
    return {false, "unknown command"};
}

DriveRunner::Outcome DriveRunner::Wait(const DriveStep& step) {
    Step(step.frames);
    Outcome o;
    o.report["frames"] = step.frames;
    return o;
}

// Polls once a frame until the target is there or gone. The screen is scanned before the first
// step, so a condition that already holds costs no frames; a 10 s timeout allows up to 600 steps.
DriveRunner::Outcome DriveRunner::Until(const DriveStep& step) {
    const DriveTarget& target = step.targets.front();
    const bool wantVisible = step.word == "visible";
    std::uint64_t waited = 0;
    for (;;) {
        const auto elements = engine::UiScanner::Visible(app_->Engine(), false);
        const auto matches = TargetFinder::Matches(elements, target);
        // Visible means exactly one match. While two elements fit the target the wait goes on,
        // since a following tap could not choose between them.
        if (wantVisible ? matches.size() == 1 : matches.empty()) {
            Outcome o;
            o.report["frames"] = waited;
            if (wantVisible) o.report["path"] = matches.front()->path;
            return o;
        }
        if (waited >= step.frames || QuitRequested()) {
            Outcome o{false};
            const double seconds = static_cast<double>(step.frames) / 60.0;
            if (wantVisible) {
                // Find is run only now, because its problem text and candidates are needed just
                // for the failure report.
                const TargetFinder::Found found = TargetFinder::Find(engine::UiScanner::Visible(app_->Engine()), target);
                o.message = found.problem + " after " + std::to_string(seconds) + " s";
                o.candidates = found.candidates;
            } else {
                o.message = target.Describe() + " is still on screen after " + std::to_string(seconds) + " s";
                for (const auto* e : matches) o.candidates.push_back(TargetFinder::Describe(*e));
            }
            if (QuitRequested()) o.message += " (the game quit)";
            o.report["frames"] = waited;
            return o;
        }
        Step(1);
        ++waited;
    }
}

namespace {
// Known only to this file, which is why Pointer takes a plain int in the header.
enum PointerStep { kDown, kMove, kUp };
}  // namespace

// Injects one event and steps no frame. The caller must step between events if the game is to see
// each of them on a frame of its own, as Gesture does.
void DriveRunner::Pointer(int what, engine::Vec2 at) {
    if (client_) {
        using Mouse = platform::DesktopClient::Mouse;
        client_->InjectMouse(what == kDown ? Mouse::Down : what == kMove ? Mouse::Move : Mouse::Up, at);
        return;
    }
    engine::PointerInput& pointer = app_->Engine().Pointer();
    if (what == kDown) pointer.Press(at);
    if (what == kMove) pointer.Move(at);
    if (what == kUp) pointer.Release(at);
}

void DriveRunner::TypeText(const std::string& text) {
    if (client_) {
        client_->InjectText(text);
        return;
    }
    // What the platform does with the keyboard's text input.
    if (engine::InputField* field = engine::InputField::Focused()) field->InsertText(text);
}

// The two branches map the same three words separately and must be kept in line. ParseLine admits
// only back, return and backspace, so the fallback stands for backspace in the window and for back
// when headless.
void DriveRunner::PressKey(const std::string& key) {
    if (client_) {
        client_->InjectKey(key == "back" ? "Escape" : key == "return" ? "Return" : "Backspace");
        return;
    }
    engine::KeyCode code = engine::KeyCode::Escape;
    if (key == "return") code = engine::KeyCode::Return;
    if (key == "backspace") code = engine::KeyCode::Backspace;
    app_->Engine().Keys().PressKey(code);
}

// Frame counts follow from the arguments: a tap (0 moves) takes 3 frames, a drag (8 moves, hold 1)
// takes 12 and a scroll (8 moves, hold 40) takes 51.
void DriveRunner::Gesture(engine::Vec2 from, engine::Vec2 to, int moves, int hold) {
    Pointer(kDown, from);
    Step(1);
    for (int k = 1; k <= moves; ++k) {
        // Going from x 100 to 180 in 8 moves visits 110, 120 and so on. The last move has a factor
        // of 1, so the pointer is at the end point before the release.
        Pointer(kMove, from + (to - from) * (static_cast<float>(k) / static_cast<float>(moves)));
        Step(1);
    }
    // A tap never moved, so its hold is ignored.
    if (moves > 0) Step(static_cast<std::uint64_t>(hold));
    Pointer(kUp, to);
    Step(1);
    // One frame for what the release set off to show.
    Step(1);
}

// Presses the point even if the element takes no input; the report says so through "interactable".
// A script that must be sure uses expect first.
DriveRunner::Outcome DriveRunner::Tap(const DriveStep& step) {
    const auto elements = engine::UiScanner::Visible(app_->Engine());
    const TargetFinder::Found found = TargetFinder::Find(elements, step.targets.front());
    if (!found.ok) return {false, found.problem, found.candidates};
    Outcome o;
    // A target can be found without an element behind it, in which case only the point is
    // reported.
    if (found.element) {
        o.report["path"] = found.element->path;
        o.report["interactable"] = found.element->interactable;
    }
    o.report["at"] = Point(found.point);
    Gesture(found.point, found.point, 0, 0);
    return o;
}

DriveRunner::Outcome DriveRunner::Drag(const DriveStep& step) {
    // Both ends come from one scan, taken before the press, so whatever the drag itself moves does
    // not shift the destination.
    const auto elements = engine::UiScanner::Visible(app_->Engine());
    const TargetFinder::Found from = TargetFinder::Find(elements, step.targets[0]);
    if (!from.ok) return {false, from.problem, from.candidates};
    const TargetFinder::Found to = TargetFinder::Find(elements, step.targets[1]);
    if (!to.ok) return {false, to.problem, to.candidates};
    Outcome o;
    o.report["from"] = Point(from.point);
    o.report["to"] = Point(to.point);
    Gesture(from.point, to.point, kGestureMoves, 1);
    return o;
}

DriveRunner::Outcome DriveRunner::Scroll(const DriveStep& step) {
    const auto elements = engine::UiScanner::Visible(app_->Engine());
    const TargetFinder::Found found = TargetFinder::Find(elements, step.targets.front());
    if (!found.ok) return {false, found.problem, found.candidates};
    // Refuses a target outside any scroll view, and one with no element, instead of making a drag
    // that scrolls nothing.
    if (!found.element || !InSelfOrAbove<engine::ScrollView>(found.element->object))
        return {false, step.targets.front().Describe() + " is not in a scroll view"};
    Outcome o;
    o.report["path"] = found.element->path;
    o.report["from"] = Point(found.point);
    // DX and DY are the pointer's travel in canvas units, added to the start point; they are not a
    // position in the list.
    Gesture(found.point, found.point + step.delta, kGestureMoves, kScrollHoldFrames);
    return o;
}

DriveRunner::Outcome DriveRunner::Type(const DriveStep& step) {
    const auto elements = engine::UiScanner::Visible(app_->Engine());
    const TargetFinder::Found found = TargetFinder::Find(elements, step.targets.front());
    if (!found.ok) return {false, found.problem, found.candidates};
    engine::InputField* field = found.element ? InSelfOrAbove<engine::InputField>(found.element->object) : nullptr;
    if (!field) return {false, step.targets.front().Describe() + " is not an input field"};
    // The tap below runs frames in which the game may destroy the field, so it is held through a
    // Ref that can be tested afterwards instead of the raw pointer.
    engine::Ref<engine::InputField> ref(field);
    Gesture(found.point, found.point, 0, 0);
    // Without this check the text would go to whichever field has the focus, or be dropped if none
    // has.
    if (!ref || engine::InputField::Focused() != ref.Get())
        return {false, step.targets.front().Describe() + " did not take the focus (is it covered?)"};
    TypeText(step.text);
    Step(1);
    Outcome o;
    // The path comes from the scan made before the tap, so it can be read even if the field is
    // gone; the shown text needs the live field.
    o.report["path"] = found.element->path;
    if (ref) o.report["shows"] = ref->DisplayText();
    return o;
}

DriveRunner::Outcome DriveRunner::Key(const DriveStep& step) {
    PressKey(step.word);
    // The same two frames that Gesture steps after a release.
    Step(2);
    return {};
}

// Judges the screen as it is now and steps no frame; until is the command that waits. Hidden needs
// zero matches, while every other word needs Find to settle on the target, so not-interactable
// fails for an element that is absent.
DriveRunner::Outcome DriveRunner::Expect(const DriveStep& step) {
    const DriveTarget& target = step.targets.front();
    const bool input = step.word == "interactable" || step.word == "not-interactable";
    const auto elements = engine::UiScanner::Visible(app_->Engine(), input);
    const auto matches = TargetFinder::Matches(elements, target);
    if (step.word == "hidden") {
        if (matches.empty()) return {};
        Outcome o{false, target.Describe() + " is on screen"};
        for (const auto* e : matches) o.candidates.push_back(TargetFinder::Describe(*e));
        return o;
    }
    const TargetFinder::Found found = TargetFinder::Find(elements, target);
    if (!found.ok) return {false, found.problem, found.candidates};
    Outcome o;
    if (found.element) o.report["path"] = found.element->path;
    const engine::UiElement* e = found.element;
    // The word visible has no branch of its own, because a successful Find is all it asks for.
    // Text must be equal in full, not merely contained.
    if (step.word == "text") {
        if (!e || !e->hasText) return {false, target.Describe() + " shows no text"};
        if (e->text != step.text) return {false, target.Describe() + " shows \"" + e->text + "\", not \"" + step.text + "\""};
    } else if (step.word == "interactable") {
        if (!e || !e->interactable) return {false, target.Describe() + " does not take input (covered, hidden or disabled)"};
    } else if (step.word == "not-interactable") {
        if (e && e->interactable) return {false, target.Describe() + " takes input"};
    }
    return o;
}

DriveRunner::Outcome DriveRunner::ExpectRecord(const DriveStep& step) {
    const ordered_json all = RecordView::All();
    const std::optional<ordered_json> found = RecordView::Find(all, step.text);
    if (!found) {
        std::string roots;
        for (auto& [key, value] : all.items()) roots += (roots.empty() ? "" : ", ") + key;
        return {false, "the records hold no field " + step.text + " (records: " + roots + ")"};
    }
    const ordered_json& actual = *found;
    ordered_json expected;
    // ParseLine leaves the outer quotes on a text value, which is how "5" is told from the number
    // 5. They are cut off here: "Player" with its quotes is 8 characters, of which the middle 6
    // are kept.
    if (!step.value.empty() && step.value.front() == '"') {
        expected = step.value.substr(1, step.value.size() - 2);
    } else if (step.value == "true" || step.value == "false") {
        expected = step.value == "true";
    } else if (step.value == "null") {
        expected = nullptr;
    } else {
        expected = std::strtod(step.value.c_str(), nullptr);
    }
    const std::string& op = step.word;
    bool holds = false;
    if (actual.is_number() && expected.is_number()) {
        // Compared as doubles, so a stored integer 5 equals an expected 5.0.
        const double a = actual.get<double>(), b = expected.get<double>();
        holds = op == "==" ? a == b : op == "!=" ? a != b : op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
    } else if (op == "==" || op == "!=") {
        // For values that are not both numbers, a difference in type simply means unequal: a text
        // field compared with 5 fails == and holds for !=.
        holds = (actual == expected) == (op == "==");
    } else {
        return {false, step.text + " is " + Shown(actual) + ", which is not a number"};
    }
    Outcome o;
    o.report["value"] = actual;
    // The report keeps the value on failure too, so the JSON line carries both the value and the
    // error.
    if (!holds) {
        o.ok = false;
        o.message = step.text + " is " + Shown(actual) + ", expected " + op + " " + step.value;
    }
    return o;
}

DriveRunner::Outcome DriveRunner::AdvanceClock(const DriveStep& step) {
    // Moves the wall clock only. The game's own frame time advances by the single step below, so
    // animations and battles do not jump ahead.
    clock_.Advance(step.clock);
    // One frame for the countdowns to read the new time.
    Step(1);
    Outcome o;
    o.report["clockShiftSeconds"] = static_cast<double>(clock_.Shift().count()) / 1000.0;
    return o;
}

DriveRunner::Outcome DriveRunner::Dump(const DriveStep& step) {
    const ordered_json screen = ScreenDump::Take(app_->Engine());
    Outcome o;
    if (step.text.empty()) {
        // With one JSON line per command the screen goes into the line; else it stands alone.
        if (options_.json)
            o.report["screen"] = screen;
        else
            out_ << screen.dump(2) << "\n";
        return o;
    }
    std::ofstream file(step.text, std::ios::binary | std::ios::trunc);
    file << screen.dump(2) << "\n";
    // Closed before the test so that an error in writing out the last buffered bytes shows in the
    // stream's state.
    file.close();
    if (!file) return {false, "cannot write " + step.text};
    o.report["file"] = step.text;
    return o;
}

DriveRunner::Outcome DriveRunner::Screenshot(const DriveStep& step) {
    // RunDrive refuses such a script earlier; this covers code that calls Play directly.
    if (!client_) return {false, "screenshots need --window"};
    if (!client_->SaveFrame(app_->Engine(), step.text)) return {false, client_->Error()};
    Outcome o;
    o.report["file"] = step.text;
    return o;
}

DriveRunner::Outcome DriveRunner::Bot(const DriveStep& step) {
    engine::Engine& eng = app_->Engine();
    BattleDriver* driver = eng.FindObjectOfType<BattleDriver>();
    if (step.word == "off") {
        // Turning the bot off succeeds without a battle or a driver. The driver object stays in
        // the scene and is used again by a later bot line.
        if (driver) driver->SetBot(nullptr);
        return {};
    }
    if (!GameController::instance || !eng.ActiveScene()) return {false, "no battle is running"};
    // Created as a root of the active scene only when none is found, so switching from greedy to
    // idle does not leave two drivers.
    if (!driver) driver = &eng.ActiveScene()->CreateRoot("BattleDriver").AddComponent<BattleDriver>();
    if (step.word == "greedy")
        driver->SetBot(std::make_unique<GreedyBot>());
    else
        driver->SetBot(std::make_unique<IdleBot>());
    return {};
}

DriveRunner::Outcome DriveRunner::Restart(const DriveStep&) {
    std::string error;
    // Only what the runner owns carries over in memory, such as the clock shift and the remaining
    // fault counts; the new game starts from the same data folder.
    if (!Reboot(error)) return {false, error};
    return {};
}

DriveRunner::Outcome DriveRunner::Admin(const DriveStep& step) {
    std::vector<std::string> args{"admin"};
    for (const std::string& a : step.args) {
        if (a != "@me") {
            args.push_back(a);
            continue;
        }
        // Must be resolved before the Shutdown below, while the game still holds the player's
        // records and its engine can read the stored sign-in.
        std::string nickname = SaveData::baseData ? SaveData::baseData->nickname : "";
        // A player without a nickname is named by the account id this machine signs in with.
        if (nickname.empty() && SaveData::baseData)
            nickname = SignInCredentials(Engine().Settings(), Engine().Credentials()).Read().id;
        if (nickname.empty()) return {false, "@me needs a signed-in player"};
        args.push_back(nickname);
    }
    args.push_back("--data-dir");
    args.push_back(dataDir_.string());
    // The game lets go of its database first, as when a player quits before an operator steps in.
    Shutdown();
    std::ostringstream adminOut, adminErr;
    const int rc = RunAdmin(CommandLine::Parse(args, AdminValuedOptions()), adminOut, adminErr);
    std::string error;
    // The game is started again even when the admin command failed, so that the dump Play writes
    // shows a live screen. The admin failure is then reported ahead of a boot failure.
    const bool booted = Reboot(error);
    Outcome o;
    o.report["exit"] = rc;
    o.report["output"] = adminOut.str();
    if (rc != 0) return {false, "brasshold admin exited with " + std::to_string(rc) + ": " + adminErr.str()};
    if (!booted) return {false, error};
    if (!options_.json) out_ << adminOut.str();
    return o;
}
