#pragma once
// Finds the font file for the game's texts through fontconfig: a rounded Korean-capable font first
// (Nanum Square Round, then the other Nanum faces), then any font fontconfig knows for Korean, then
// any font at all. `BRASSHOLD_FONT` names a file that wins over all of these.
#include <string>

namespace platform {

struct FontChoice {
    std::string path;    // empty when no font was found
    std::string family;
    bool hangul = false; // the font has Hangul syllables
    std::string note;    // what happened, for the log
};

class FontLocator {
public:
    static FontChoice Find();
};

}  // namespace platform
