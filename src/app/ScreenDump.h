#pragma once
// The screen as data: the active scene, the open popups (top last), every UI element that shows with
// its path, kind, text, rectangle (canvas units) and whether it takes input, and a summary of the
// held records.
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

class ScreenDump {
public:
    static nlohmann::ordered_json Take(engine::Engine& engine);
};
