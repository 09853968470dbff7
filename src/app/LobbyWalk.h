#pragma once
// A player's way from the intro into a battle, by pointer presses only: the enter button, the
// lobby's first-visit popups, the world map paged to the chapter (or the event-map tab), and the
// start button. A start the lobby refuses ends the walk with what the lobby said.
#include <string>

class GameApp;

class LobbyWalk {
public:
    // Steps the running game (signed in, at the intro) until the battle scene has started.
    // `chapterIndex` is 0-based or ConstValue::EVENTMAP_INDEX. False with `error` on a refusal or
    // when a screen did not come.
    static bool IntoBattle(GameApp& app, int chapterIndex, std::string& error);
    // Steps until the lobby shows its world map with nothing open above it; false when it did not.
    static bool ToIdleLobby(GameApp& app);
};
