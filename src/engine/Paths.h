#pragma once
// Where the user's data and the game's assets live.
#include <filesystem>

namespace engine {

class Paths {
public:
    // $BRASSHOLD_DATA_DIR, else $XDG_DATA_HOME/brasshold, else ~/.local/share/brasshold.
    static std::filesystem::path DefaultDataDir();
    // $BRASSHOLD_ASSETS, else "assets" next to the executable, else ./assets.
    static std::filesystem::path DefaultAssetsDir();
};

}  // namespace engine
