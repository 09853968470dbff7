#pragma once
// Turns a sprite name (and its atlas) into a look by the naming rules of docs/art.md: tank kinds,
// monsters with their facing and walk frame, bullets, effects, buttons, icons, backgrounds and
// gates, with a neutral panel for any other name. The tables of tank kinds and monsters live here.
#include <string>
#include <string_view>

#include "art/SpriteLook.h"

namespace art {

class SpriteLookTable {
public:
    static constexpr int kTankKinds = 14;

    // The look of a sprite; never fails (unknown names get the neutral panel).
    static SpriteLook Find(std::string_view atlas, std::string_view name);

    // Tank kind by index or by its short name ("cannon", "laser"...); -1 when unknown.
    static int TankKind(std::string_view key);
    static Rgba TankColor(int kind);
    // The chapter (1..5, 6 for the event map) a monster name belongs to; 0 when unknown.
    static int MonsterChapter(std::string_view name);
    static Rgba ChapterColor(int chapter);

    // Lower case, without a resource folder ("Bg/Gate1" -> "gate1").
    static std::string Normalize(std::string_view name);
};

}  // namespace art
