/*
 * Walks a running game from the intro into a battle by stepping frames, pressing elements found on
 * screen and watching the game's shared controller instances for the result. IntoBattle presses
 * the enter button, lets ToIdleLobby clear the popups, turns to the wanted chapter or event map,
 * then presses start and waits for GameController::instance. The helpers look elements up by the
 * tail of their path. Game time moves only when a helper steps the engine, so waits are counted in
 * frames, not in real time.
 */
#include "app/LobbyWalk.h"

#include <optional>

#include "app/GameApp.h"
#include "battle/GameController.h"
#include "core/ConstValue.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/PointerInput.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScanner.h"
#include "lobby/WorldMapController.h"
#include "lobby/WorldUIController.h"
#include "shell/SceneController.h"
#include "ui/PopupController.h"
#include "ui/Scroll.h"

namespace {

// Default frame budget of one wait; ToIdleLobby allows itself three of these, 2700 passes, for its
// whole run.
constexpr int kScreenFrames = 900;

// Runs no more frames once the game has asked to quit; a wait built on this then just counts down
// and ends.
void Step(GameApp& app, int frames = 1) {
    for (int i = 0; i < frames && !app.Engine().App().QuitRequested(); ++i) app.Engine().Step(engine::Engine::kFixedStep);
}

// The one shown, pressable element whose path ends in `/tail` (or is `tail`).
std::optional<engine::UiElement> Pressable(GameApp& app, const std::string& tail) {
    for (const engine::UiElement& e : engine::UiScanner::Visible(app.Engine())) {
        // The character before the tail must be a slash, so "next" matches "Popup/next" but not
        // "Popup/Button_next". The size test comes first because the subtractions would wrap on a
        // shorter path.
        const bool ends = e.path == tail ||
                          (e.path.size() > tail.size() && e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0 &&
                           e.path[e.path.size() - tail.size() - 1] == '/');
        // A match that cannot be pressed is passed over, so an empty result can mean greyed out as
        // well as absent.
        if (ends && e.interactable) return e;
    }
    return std::nullopt;
}

// Looser than Pressable: it also finds greyed elements, and the tail may start in the middle of a
// name.
bool Shown(GameApp& app, const std::string& tail) {
    for (const engine::UiElement& e : engine::UiScanner::Visible(app.Engine(), false)) {
        if (e.path.size() >= tail.size() && e.path.compare(e.path.size() - tail.size(), tail.size(), tail) == 0) return true;
    }
    return false;
}

// Presses and releases at the middle of the element, as a finger does.
bool Tap(GameApp& app, const std::string& tail) {
    std::optional<engine::UiElement> e = Pressable(app, tail);
    if (!e) return false;
    const engine::Vec2 p = e->rect.Center();
    // Press and release are a frame apart, so the game runs one step with the pointer down. True
    // means only that the press was sent; callers check what came of it.
    app.Engine().Pointer().Press(p);
    Step(app);
    app.Engine().Pointer().Release(p);
    Step(app, 2);
    return true;
}

// The condition is tested before each step, so one that already holds costs no frame, and once
// more after the last step.
bool WaitFor(GameApp& app, const std::function<bool()>& done, int frames = kScreenFrames) {
    for (int i = 0; i < frames && !done(); ++i) Step(app);
    return done();
}

PopupBase* TopPopup() { return PopupController::instance ? PopupController::instance->CurPopupOpen() : nullptr; }

// Empty when the message object or its text component is missing.
std::string WarningText(GameApp& app) {
    engine::SceneObject* msg = app.Engine().FindObject("Popup_Warning/Panel/msg");
    const auto* text = msg ? msg->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

// The scene name alone is not enough: the load must be done and the map controller present, since
// IntoBattle dereferences that instance.
bool InLobby() {
    SceneController* scenes = SceneController::Instance();
    const engine::AsyncLoad* load = scenes ? scenes->CurrentLoad() : nullptr;
    return scenes && scenes->curScene == ConstValue::SCENENAME::WorldScene && load && load->isDone && WorldMapController::instance;
}

bool FrameShown() {
    WorldUIController* ui = WorldUIController::instance.Get();
    return ui && ui->Owner().ActiveInHierarchy();
}

}  // namespace

bool LobbyWalk::ToIdleLobby(GameApp& app) {
    // The first-visit popups are answered as a player would: the cartoon paged through, the guide
    // closed; a popup of another screen (a gift, a notice) is closed by its close path.
    int quietFrames = 0;
    // One budget covers all popups together. A pass costs one frame, or three when a tap lands.
    for (int frame = 0; frame < kScreenFrames * 3; ++frame) {
        PopupBase* top = TopPopup();
        // The count rises only while the lobby and its frame show, and a popup sets it back to
        // zero. Rest is reached at the third quiet pass, so a popup that opens a frame or two late
        // is still dealt with.
        if (top) quietFrames = 0;
        if (!top) {
            // The frame shows once the loading dots are over, and the first-visit popups open with it.
            if (InLobby() && FrameShown() && ++quietFrames > 2 &&
                (Pressable(app, "WorldMap/gameStart") || Pressable(app, "WorldMap/disableGameStartButton")))
                return true;
            Step(app);
            continue;
        }
        switch (top->GetPopupType()) {
            // Each pass presses once more while this popup stays on top; if the button cannot be
            // pressed yet, a plain step keeps time moving.
            case E_POPUP::Intro: if (!Tap(app, "next")) Step(app); break;
            case E_POPUP::Tutorial: if (!Tap(app, "Popup_Tutorial/Context/close")) Step(app); break;
            // Not closed here, only waited on; a warning that stays uses up the budget.
            case E_POPUP::Warning: Step(app); break;
            default:
                top->ClosePopup(false, {}, true);
                Step(app);
                break;
        }
    }
    return false;
}

bool LobbyWalk::IntoBattle(GameApp& app, int chapterIndex, std::string& error) {
    if (!WaitFor(app, [&] { return Pressable(app, "enterButton").has_value(); })) {
        error = "the intro's enter button did not show";
        return false;
    }
    Tap(app, "enterButton");
    if (!ToIdleLobby(app)) {
        error = "the lobby did not come to rest on its world map";
        return false;
    }
    const bool eventMap = ConstValue::IsEventMap(chapterIndex);
    std::string start = "WorldMap/gameStart";
    if (eventMap) {
        Tap(app, "BottomUI/eventmap");
        // Either button proves that the popup opened; whether the event can be started is decided
        // below.
        if (!WaitFor(app, [&] { return Shown(app, "Popup_Eventmap/gameStart") || Shown(app, "Popup_Eventmap/disableGameStartButton"); }, 120)) {
            error = "the event map did not open";
            return false;
        }
        start = "Popup_Eventmap/gameStart";
        if (!Pressable(app, start)) {
            error = "the event map is not open now: its start button is greyed";
            return false;
        }
    } else {
        WorldMapController& map = *WorldMapController::instance;
        Scroll* scroll = map._worldScroll.Get();
        const int pages = scroll ? scroll->PageCount() : 1;
        // The index is 0-based: with 5 pages, 4 is the last one accepted.
        if (chapterIndex >= pages) {
            error = "the world map has " + std::to_string(pages) + " chapters";
            return false;
        }
        // Page by page with the arrows; each turn locks them for a second.
        while (map.CurrentPage() != chapterIndex) {
            // The direction is worked out anew from the page the map reports. From page 0 to index
            // 2 this makes two forward turns, each a wait, a tap of three frames and 61 frames
            // more.
            const bool forward = map.CurrentPage() < chapterIndex;
            if (!WaitFor(app, [&] { return Pressable(app, forward ? "Button_Next" : "Button_Prev").has_value() && !scroll->IsMoving(); }, 180)) {
                error = "the world map's arrows did not answer";
                return false;
            }
            Tap(app, forward ? "Button_Next" : "Button_Prev");
            Step(app, 61);
        }
        // The loop above ends on the page number alone, so the scroll may still be moving.
        if (!WaitFor(app, [&] { return !scroll->IsMoving(); }, 180)) {
            error = "the world map did not settle on its page";
            return false;
        }
        // The message counts from 1: index 2 gives "chapter 3 is locked: clear chapter 2 first".
        if (!Pressable(app, start)) {
            error = "chapter " + std::to_string(chapterIndex + 1) + " is locked: clear chapter " +
                    std::to_string(chapterIndex) + " first";
            return false;
        }
    }
    Tap(app, start);
    // A warning popup in place of the battle is the lobby's refusal; its text is returned at once
    // instead of waiting out the budget.
    for (int frame = 0; frame < kScreenFrames && !GameController::instance; ++frame) {
        if (PopupBase* top = TopPopup(); top && top->GetPopupType() == E_POPUP::Warning) {
            error = "the lobby refused the start: " + WarningText(app);
            return false;
        }
        Step(app);
    }
    if (!GameController::instance) {
        error = "the battle scene did not start";
        return false;
    }
    return true;
}
