/*
 * Turns a sprite's atlas and name into a description of how to draw it. Find normalizes the name,
 * picks out the flat rectangles, then offers the name to a chain of matchers, one per family of
 * pictures; the first that returns true supplies the look, and a name that none accepts becomes a
 * panel. The matchers cut the name into parts and look them up in constant tables of tanks,
 * monsters and keywords. The order of the matchers and of the keywords is part of the behaviour,
 * since many names would fit several of them. There is no mutable shared state, so the same input
 * gives the same look.
 */
#include "art/SpriteLookTable.h"

#include <cstdlib>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace art {

namespace {

// The name is compared whole with a lower-case key in TankKind, and a row's position is the kind
// number stored in a look's variant.
struct TankArt {
    const char* name;
    std::uint32_t color;
};

// Index = the tank table's kind index.
constexpr std::array<TankArt, SpriteLookTable::kTankKinds> kTanks{{
    {"cannon", 0x6BA34A},    {"bow", 0xB8803F},   {"ice", 0x5EC4F0},   {"multi", 0xF08A24},
    {"poison", 0x8E5BD0},    {"shield", 0x4A78C8}, {"satellite", 0xB8C4D0}, {"rocket", 0xE0463C},
    {"mine", 0x8F8A48},      {"bolt", 0xF2C230},  {"wind", 0x4FD1AA},  {"wood", 0x4F8F3A},
    {"laser", 0xE04FA0},     {"dual", 0x3E57A6},
}};

// One known monster. The feature comes last with a default, so rows without a special detail can
// leave it out.
struct MonsterArt {
    const char* name;
    MonsterBody body;
    std::uint32_t color;
    int chapter;
    bool flying;
    MonsterFeature feature = MonsterFeature::None;
};

// Searched from the top by exact name. Whether a monster is drawn as a boss isn't recorded here:
// MonsterLook takes that from the "boss_" prefix or the atlas name.
constexpr MonsterArt kMonsters[] = {
    {"slime", MonsterBody::Blob, 0x7BD65A, 1, false},      {"beetle", MonsterBody::Bug, 0x5C6BC0, 1, false},
    {"bat", MonsterBody::Bat, 0x7E57C2, 1, true},          {"boar", MonsterBody::Beast, 0xA0704A, 1, false, MonsterFeature::Tusks},
    {"moth", MonsterBody::Moth, 0xE8C86A, 1, true},        {"scorpion", MonsterBody::Bug, 0xD9983A, 2, false, MonsterFeature::Tail},
    {"sandworm", MonsterBody::Worm, 0xC98B5B, 2, false},   {"vulture", MonsterBody::Bird, 0x8D6E63, 2, true},
    {"lizard", MonsterBody::Beast, 0x8BC34A, 2, false, MonsterFeature::Tail},    {"wisp", MonsterBody::Ghost, 0x6FD8FF, 2, true},
    {"hare", MonsterBody::Beast, 0xF2EEF0, 3, false, MonsterFeature::LongEars},      {"golem", MonsterBody::Golem, 0x8D9BA6, 3, false},
    {"owl", MonsterBody::Bird, 0xA1887F, 3, true, MonsterFeature::Tufts},         {"yeti", MonsterBody::Beast, 0xD8ECFA, 3, false, MonsterFeature::PointyEars},
    {"crystalbat", MonsterBody::Bat, 0x6FE0F0, 3, true},   {"crab", MonsterBody::Bug, 0xEF5350, 4, false, MonsterFeature::Claws},
    {"sailor", MonsterBody::Blob, 0x4FA8E8, 4, false, MonsterFeature::Hat},     {"gull", MonsterBody::Bird, 0xECEFF1, 4, true},
    {"eel", MonsterBody::Worm, 0x26A69A, 4, false},        {"lantern", MonsterBody::Ghost, 0xFFB74D, 4, true, MonsterFeature::Lantern},
    {"gearrat", MonsterBody::Beast, 0xC0A468, 5, false, MonsterFeature::None},   {"automaton", MonsterBody::Golem, 0xC8A04A, 5, false, MonsterFeature::Glow},
    {"drone", MonsterBody::Moth, 0x90A4AE, 5, true},       {"hound", MonsterBody::Beast, 0x7B5A48, 5, false, MonsterFeature::PointyEars},
    {"cogwing", MonsterBody::Bird, 0xB8A898, 5, true, MonsterFeature::Tufts},
    {"slimeking", MonsterBody::Blob, 0x43B04A, 1, false},  {"colossus", MonsterBody::Golem, 0xB08A66, 2, false},
    {"golemlord", MonsterBody::Golem, 0x607D8B, 3, false, MonsterFeature::Glow}, {"leviathan", MonsterBody::Worm, 0x1E88E5, 4, false},
    {"tyrant", MonsterBody::Bird, 0xC62828, 5, true},
};

// Indexed by chapter, 0 to 6, with entry 0 repeating chapter 1's colour. ChapterColor clamps to
// this range, so its limit has to change together with the length of this table.
constexpr std::uint32_t kChapterColors[] = {0x7BD65A, 0x7BD65A, 0xE0B060, 0xA8D8F0, 0x40B0C0, 0xC0A060, 0x9A6FD8};

// 32-bit FNV-1a, relying on unsigned wrap-around. Unlike std::hash, its result is fixed by the
// algorithm, so a name keeps its seed, and with it its scatter and fallback body, between runs and
// platforms. Changing it would change the look of unknown monsters.
std::uint32_t Hash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

bool Starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
// The size check must come first, because the unsigned subtraction would wrap round when s is
// shorter than p.
bool Ends(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.substr(s.size() - p.size()) == p; }
bool Has(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

// The number at the end of a name ("gate12" -> 12); -1 when it ends otherwise.
int TrailingNumber(std::string_view s) {
    std::size_t i = s.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
    // More than six digits count as no number, which keeps std::stoi from throwing on an overflow.
    if (i == s.size() || s.size() - i > 6) return -1;
    return std::stoi(std::string(s.substr(i)));
}

// Cuts at underscores and spaces and drops empty parts, so "tank__ice 3" gives "tank", "ice" and
// "3". The parts are views into s, so the text behind it must outlive them.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is flushed as well.
    for (std::size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == '_' || s[i] == ' ') {
            if (i > start) parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// Accepts digits alone, with the same limit of six as TrailingNumber, so callers can pass the text
// to std::stoi without a check for overflow.
bool IsNumber(std::string_view s) {
    if (s.empty() || s.size() > 6) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// "Monsters/Chapter3" gives 3. An atlas without "chapter" in its name gives 0, and one with the
// word but no number at the end gives -1, so callers test for more than 0 or raise the result to
// 1.
int AtlasChapter(std::string_view atlas) {
    const std::string a = SpriteLookTable::Normalize(atlas);
    if (!Has(a, "chapter")) return 0;
    return TrailingNumber(a);
}

SpriteLook Make(LookKind kind, Rgba base = Rgba::Hex(0xFFFFFF)) {
    SpriteLook l;
    l.kind = kind;
    l.base = base;
    return l;
}

// "tank_<kind>[_<level>|_lv<level>]", "char_<kind>", "unit_<name>", "shadow_<kind>"; "hull_<kind>"
// and "turret_<kind>" are the two parts of the tank.
bool TankLook(std::string_view n, SpriteLook& out) {
    std::string_view rest;
    bool silhouette = false;
    TankPart part = TankPart::Whole;
    for (std::string_view prefix : {"tank_", "char_", "unit_", "portrait_"})
        if (Starts(n, prefix)) rest = n.substr(prefix.size());
    // The tests for an empty rest make the first prefix that matched win; the part or the
    // silhouette flag is then set by that branch alone.
    if (rest.empty() && Starts(n, "hull_")) {
        rest = n.substr(5);
        part = TankPart::Hull;
    }
    if (rest.empty() && Starts(n, "turret_")) {
        rest = n.substr(7);
        part = TankPart::Turret;
    }
    if (rest.empty() && Starts(n, "shadow_")) {
        rest = n.substr(7);
        silhouette = true;
    }
    if (rest.empty()) return false;
    const auto parts = Split(rest);
    if (parts.empty()) return false;
    const int kind = SpriteLookTable::TankKind(parts[0]);
    // An unknown kind is refused before out is touched, so the name can go on to the later
    // matchers: "tank_block" has no kind called "block" and ends up as a tile in UiLook.
    if (kind < 0) return false;
    out = Make(LookKind::Tank, SpriteLookTable::TankColor(kind));
    out.variant = kind;
    out.silhouette = silhouette;
    out.part = part;
    if (parts.size() > 1) {
        std::string_view lv = parts[1];
        if (Starts(lv, "lv")) lv = lv.substr(2);
        // "tank_ice_lv3" and "tank_ice_3" both give level 3, while 0 is raised to 1 and 12 lowered
        // to 8. If the second part isn't a number, the level stays 0, which means none is shown.
        if (IsNumber(lv)) out.level = std::clamp(std::stoi(std::string(lv)), 1, 8);
    }
    return true;
}

// The pointer leads into the constant table, so it stays valid for the whole run; an unknown name
// gives null.
const MonsterArt* FindMonster(std::string_view name) {
    for (const MonsterArt& m : kMonsters)
        if (name == m.name) return &m;
    return nullptr;
}

// "enemy_<name>_<facing>_<frame>", "monster_<name>...", "boss_<name>_<facing>_<frame>".
bool MonsterLook(std::string_view atlas, std::string_view n, SpriteLook& out) {
    bool boss = false;
    std::string_view rest;
    if (Starts(n, "enemy_")) rest = n.substr(6);
    else if (Starts(n, "monster_")) rest = n.substr(8);
    else if (Starts(n, "boss_")) {
        // The prefix alone makes a boss, so a common monster's name with "boss_" in front gets
        // that monster's body and colour with the boss flag set.
        rest = n.substr(5);
        boss = true;
    } else if (AtlasChapter(atlas) > 0 && !Has(n, "bg") && !Has(n, "icon")) {
        // Reached for names without a monster prefix in an atlas with a chapter number above 0.
        // This matcher runs before those for buttons, icons and effects, so in such an atlas they
        // don't get to see the name; those containing "bg" or "icon" are let through.
        rest = n;  // a monster atlas names its pictures freely
        boss = Has(SpriteLookTable::Normalize(atlas), "boss");
    }
    if (rest.empty()) return false;
    auto parts = Split(rest);
    if (parts.empty()) return false;
    int frame = 0;
    Facing facing = Facing::Front;
    // The parts are peeled off from the end, the frame first and then the facing, as the frame
    // stands last. At least one part is kept, so a monster whose whole name is a number or "left"
    // still has a name.
    if (parts.size() > 1 && IsNumber(parts.back())) {
        // Adding 2 before the remainder maps 1, 2, 3 to 0, 1, 2 without going negative: a 0 in the
        // name becomes frame 2, and a 4 wraps to frame 0.
        frame = (std::stoi(std::string(parts.back())) + 2) % 3;  // frames are numbered 1..3
        parts.pop_back();
    }
    if (parts.size() > 1) {
        const std::string_view f = parts.back();
        bool known = true;
        if (f == "front") facing = Facing::Front;
        else if (f == "back") facing = Facing::Back;
        else if (f == "left") facing = Facing::Left;
        else if (f == "right") facing = Facing::Right;
        else known = false;
        // A word that isn't a facing stays part of the name, and the monster faces front.
        if (known) parts.pop_back();
    }
    std::string name;
    // Joins what is left with underscores again: "enemy_sand_bug_left_2" gives "sand_bug", with
    // frame 1 and facing left.
    for (std::size_t i = 0; i < parts.size(); ++i) name += std::string(i ? "_" : "") + std::string(parts[i]);
    out = Make(LookKind::Monster);
    out.frame = frame;
    out.facing = facing;
    out.boss = boss;
    // Hashed after the facing and frame are removed, so all pictures of one monster share a seed.
    // With an unknown name, this keeps its body and shade the same from frame to frame.
    out.seed = Hash(name);
    if (const MonsterArt* m = FindMonster(name)) {
        out.body = m->body;
        out.base = Rgba::Hex(m->color);
        out.flying = m->flying;
        out.variant = m->chapter;
        out.feature = m->feature;
    } else {
        // An unknown monster still looks like one: a body from its name, a colour from its chapter.
        const int chapter = std::max(AtlasChapter(atlas), 1);
        constexpr MonsterBody bodies[] = {MonsterBody::Blob, MonsterBody::Bug, MonsterBody::Beast, MonsterBody::Bat,
                                          MonsterBody::Golem, MonsterBody::Ghost};
        // The 6 must equal the number of bodies listed above.
        out.body = bodies[out.seed % 6];
        out.flying = out.body == MonsterBody::Bat || out.body == MonsterBody::Ghost;
        const Rgba c = SpriteLookTable::ChapterColor(chapter);
        // Uses the bits above the lowest eight, so that the shade doesn't simply follow the body.
        // The remainder 0 to 4 becomes -2 to 2, giving a shade from -0.24 to 0.24 in steps of
        // 0.12.
        out.base = c.Shade(static_cast<float>(static_cast<int>(out.seed >> 8) % 5 - 2) * 0.12f);
        out.variant = chapter;
    }
    return true;
}

// A name with the "bullet_" prefix is accepted even if its kind is unknown, and is then drawn as
// kind 0. A bare kind such as "ice" counts as a bullet when the atlas name contains "bullet";
// elsewhere it is left to the later matchers.
bool BulletLook(std::string_view atlas, std::string_view n, SpriteLook& out) {
    std::string_view rest;
    if (Starts(n, "bullet_")) rest = n.substr(7);
    else if (n == "bullet") rest = "0";
    else if (Has(SpriteLookTable::Normalize(atlas), "bullet") && SpriteLookTable::TankKind(n) >= 0) rest = n;
    if (rest.empty()) return false;
    const auto parts = Split(rest);
    const int kind = parts.empty() ? -1 : SpriteLookTable::TankKind(parts[0]);
    out = Make(LookKind::Bullet, SpriteLookTable::TankColor(std::max(kind, 0)));
    out.variant = std::max(kind, 0);
    return true;
}

// Maps a word to an enum value. The value is held as an int so that the effect and icon tables can
// share this type; each reader casts it back to its own enum.
struct Keyword {
    const char* word;
    int value;
};

bool EffectLook(std::string_view n, SpriteLook& out) {
    static constexpr Keyword words[] = {
        {"mine", static_cast<int>(EffectKind::Mine)},        {"tornado", static_cast<int>(EffectKind::Tornado)},
        {"storm", static_cast<int>(EffectKind::Tornado)},    {"laser", static_cast<int>(EffectKind::Laser)},
        {"beam", static_cast<int>(EffectKind::Beam)},        {"jelly", static_cast<int>(EffectKind::Jelly)},
        {"rock", static_cast<int>(EffectKind::Rock)},        {"stone", static_cast<int>(EffectKind::Rock)},
        {"barrier", static_cast<int>(EffectKind::Barrier)},  {"attackblock", static_cast<int>(EffectKind::Barrier)},
        {"wall", static_cast<int>(EffectKind::Barrier)},     {"range", static_cast<int>(EffectKind::Range)},
        {"target", static_cast<int>(EffectKind::Target)},    {"crosshair", static_cast<int>(EffectKind::Target)},
        {"explosion", static_cast<int>(EffectKind::Burst)},  {"burst", static_cast<int>(EffectKind::Burst)},
        {"hit", static_cast<int>(EffectKind::Burst)},        {"spark", static_cast<int>(EffectKind::Burst)},
        {"boom", static_cast<int>(EffectKind::Burst)},       {"smoke", static_cast<int>(EffectKind::Smoke)},
        {"dust", static_cast<int>(EffectKind::Smoke)},       {"puff", static_cast<int>(EffectKind::Smoke)},
        {"shadow", static_cast<int>(EffectKind::Shadow)},    {"glow", static_cast<int>(EffectKind::Glow)},
        {"light", static_cast<int>(EffectKind::Glow)},
    };
    // The leading word decides, so "mine_shadow" is a mine and "shadow" alone a shadow.
    const auto parts = Split(n);
    if (parts.empty()) return false;
    // Words match as prefixes, so "explosion2" is a burst. After a leading "effect" the second
    // part decides instead, as in "effect_smoke".
    for (const Keyword& k : words)
        if (Starts(parts[0], k.word) || (parts.size() > 1 && parts[0] == "effect" && Starts(parts[1], k.word))) {
            out = Make(LookKind::Effect);
            out.effect = static_cast<EffectKind>(k.value);
            out.seed = Hash(n);
            // A beam's end or glow is a spot of light, not another beam; a laser's is tinted like it.
            if ((out.effect == EffectKind::Laser || out.effect == EffectKind::Beam) && parts.size() > 1 &&
                (parts[1] == "end" || parts[1] == "glow" || parts[1] == "hit" || parts[1] == "spot")) {
                // The tint must be set first, as the next line overwrites the effect that is
                // tested here. "laser_hit" ends as a burst in the laser tank's colour, while
                // "beam_end" becomes a glow that keeps the default white.
                if (out.effect == EffectKind::Laser) out.base = SpriteLookTable::TankColor(SpriteLookTable::TankKind("laser"));
                out.effect = parts[1] == "hit" ? EffectKind::Burst : EffectKind::Glow;
            }
            if (out.effect == EffectKind::Mine) out.base = SpriteLookTable::TankColor(SpriteLookTable::TankKind("mine"));
            // "tornado_2": the second turn of the funnel's swirl.
            if (out.effect == EffectKind::Tornado && parts.size() > 1 && IsNumber(parts.back())) out.frame = TrailingNumber(parts.back());
            return true;
        }
    return false;
}

// The words are searched anywhere in the text and the first test that fits wins, so the dark gray
// must stay ahead of the plain gray that its name contains. A colour name also outranks words
// tested further down: "blue_ok" is blue, not green.
Rgba ButtonColor(std::string_view word, bool& known) {
    known = true;
    if (Has(word, "darkgray") || Has(word, "darkgrey")) return Rgba::Hex(0x5A6069);
    if (Has(word, "gray") || Has(word, "grey") || Has(word, "disable")) return Rgba::Hex(0xA3AAB3);
    if (Has(word, "blue")) return Rgba::Hex(0x3A8DFF);
    if (Has(word, "red") || Has(word, "no") || Has(word, "cancel") || Has(word, "close")) return Rgba::Hex(0xF0524A);
    if (Has(word, "green") || Has(word, "yes") || Has(word, "ok") || Has(word, "confirm")) return Rgba::Hex(0x47C45A);
    if (Has(word, "yellow") || Has(word, "gold") || Has(word, "orange")) return Rgba::Hex(0xFFBE32);
    if (Has(word, "purple")) return Rgba::Hex(0x9B6BE8);
    if (Has(word, "white")) return Rgba::Hex(0xF4F6F8);
    // The fallback is the same blue as a real match, so the flag is what tells the two apart.
    known = false;
    return Rgba::Hex(0x3A8DFF);
}

// "common_button_<colour>_<shape><n>", "btn_<colour|yes|no|close>", "button_<colour>".
bool ButtonLook(std::string_view n, SpriteLook& out) {
    std::string_view rest;
    for (std::string_view prefix : {"common_button_", "btn_", "button_"})
        if (Starts(n, prefix)) {
            rest = n.substr(prefix.size());
            break;
        }
    // A bare "btn" or "button" is accepted too and gets the fallback blue.
    if (rest.empty() && n != "btn" && n != "button") return false;
    bool known = false;
    const Rgba color = ButtonColor(rest, known);
    const bool round = Has(rest, "circle") || Has(rest, "round");
    // "common_button_green_circle3" becomes a round green button with variant 3; without a number
    // the variant is 0.
    out = Make(round ? LookKind::RoundButton : LookKind::Button, color);
    // The number after the shape picks a face: 2 plain, 3 pressed / highlighted.
    out.variant = std::max(TrailingNumber(rest), 0);
    if (Has(rest, "close")) {
        // Starts the look again, dropping the colour, shape and number found above, so this has to
        // stay after them. "btn_blue_close" is therefore a red round button too.
        out = Make(LookKind::RoundButton, Rgba::Hex(0xF0524A));
        out.icon = IconKind::Close;
        out.variant = 9;  // a symbol on the face
    }
    return true;
}

IconKind IconFromWord(std::string_view w, bool& known) {
    // Words are matched as prefixes from the top, so a longer word must stand before a shorter one
    // that begins it: "store_gem" before "store", "star_empty" before "star", "soundoff" before
    // "sound", "add" before "ad". "sp" stands last because it would otherwise swallow "speed". A
    // new word has to be placed by the same rule.
    static constexpr Keyword words[] = {
        {"shadowpiece", static_cast<int>(IconKind::ShadowPiece)}, {"store_gem", static_cast<int>(IconKind::GemPile)},
        {"store_gold", static_cast<int>(IconKind::GoldPile)},     {"store_box", static_cast<int>(IconKind::Box)},
        {"crown gold", static_cast<int>(IconKind::CrownGold)},    {"crown_gold", static_cast<int>(IconKind::CrownGold)},
        {"crown silver", static_cast<int>(IconKind::CrownSilver)}, {"crown_silver", static_cast<int>(IconKind::CrownSilver)},
        {"crown copper", static_cast<int>(IconKind::CrownCopper)}, {"crown_copper", static_cast<int>(IconKind::CrownCopper)},
        {"crown", static_cast<int>(IconKind::CrownGold)},         {"gold", static_cast<int>(IconKind::Gold)},
        {"coin", static_cast<int>(IconKind::Gold)},               {"gem", static_cast<int>(IconKind::Gem)},
        {"jam", static_cast<int>(IconKind::Gem)},                 {"diamond", static_cast<int>(IconKind::Gem)},
        {"ruby", static_cast<int>(IconKind::Gem)},                {"energy", static_cast<int>(IconKind::Fuel)},
        {"fuel", static_cast<int>(IconKind::Fuel)},               {"piece", static_cast<int>(IconKind::Piece)},
        {"box", static_cast<int>(IconKind::Box)},                 {"chest", static_cast<int>(IconKind::Box)},
        {"star_empty", static_cast<int>(IconKind::StarEmpty)},    {"star", static_cast<int>(IconKind::Star)},
        {"lock", static_cast<int>(IconKind::Lock)},               {"exp", static_cast<int>(IconKind::Exp)},
        {"xp", static_cast<int>(IconKind::Exp)},
        {"trophy", static_cast<int>(IconKind::Trophy)},           {"gear", static_cast<int>(IconKind::Gear)},
        {"setting", static_cast<int>(IconKind::Gear)},            {"option", static_cast<int>(IconKind::Gear)},
        {"close", static_cast<int>(IconKind::Close)},             {"check", static_cast<int>(IconKind::Check)},
        {"ok", static_cast<int>(IconKind::Check)},                {"plus", static_cast<int>(IconKind::Plus)},
        {"add", static_cast<int>(IconKind::Plus)},                {"minus", static_cast<int>(IconKind::Minus)},
        {"arrow_left", static_cast<int>(IconKind::ArrowLeft)},    {"prev", static_cast<int>(IconKind::ArrowLeft)},
        {"back", static_cast<int>(IconKind::ArrowLeft)},          {"arrow_right", static_cast<int>(IconKind::ArrowRight)},
        {"next", static_cast<int>(IconKind::ArrowRight)},         {"arrow_up", static_cast<int>(IconKind::ArrowUp)},
        {"up", static_cast<int>(IconKind::ArrowUp)},              {"arrow_down", static_cast<int>(IconKind::ArrowDown)},
        {"down", static_cast<int>(IconKind::ArrowDown)},          {"arrow", static_cast<int>(IconKind::ArrowRight)},
        {"pause", static_cast<int>(IconKind::Pause)},             {"play", static_cast<int>(IconKind::Play)},
        {"speed", static_cast<int>(IconKind::Speed)},             {"fast", static_cast<int>(IconKind::Speed)},
        {"heart", static_cast<int>(IconKind::Heart)},             {"life", static_cast<int>(IconKind::Heart)},
        {"clock", static_cast<int>(IconKind::Clock)},             {"time", static_cast<int>(IconKind::Clock)},
        {"soundoff", static_cast<int>(IconKind::SoundOff)},       {"mute", static_cast<int>(IconKind::SoundOff)},
        {"sound", static_cast<int>(IconKind::Sound)},             {"sfx", static_cast<int>(IconKind::Sound)},
        {"music", static_cast<int>(IconKind::Music)},             {"bgm", static_cast<int>(IconKind::Music)},
        {"video", static_cast<int>(IconKind::Video)},             {"ads", static_cast<int>(IconKind::Video)},
        {"ad", static_cast<int>(IconKind::Video)},                {"mail", static_cast<int>(IconKind::Mail)},
        {"post", static_cast<int>(IconKind::Mail)},               {"notice", static_cast<int>(IconKind::Mail)},
        {"rank", static_cast<int>(IconKind::Ranking)},            {"leaderboard", static_cast<int>(IconKind::Ranking)},
        {"shop", static_cast<int>(IconKind::Shop)},               {"store", static_cast<int>(IconKind::Shop)},
        {"bag", static_cast<int>(IconKind::Bag)},                 {"inven", static_cast<int>(IconKind::Bag)},
        {"map", static_cast<int>(IconKind::Map)},                 {"world", static_cast<int>(IconKind::Map)},
        {"home", static_cast<int>(IconKind::Home)},               {"info", static_cast<int>(IconKind::Info)},
        {"question", static_cast<int>(IconKind::Question)},       {"help", static_cast<int>(IconKind::Question)},
        {"exclaim", static_cast<int>(IconKind::Exclaim)},         {"warning", static_cast<int>(IconKind::Exclaim)},
        {"alert", static_cast<int>(IconKind::Exclaim)},           {"refresh", static_cast<int>(IconKind::Refresh)},
        {"retry", static_cast<int>(IconKind::Refresh)},           {"sword", static_cast<int>(IconKind::Swords)},
        {"battle", static_cast<int>(IconKind::Swords)},           {"attack", static_cast<int>(IconKind::Swords)},
        {"skull", static_cast<int>(IconKind::Skull)},             {"boss", static_cast<int>(IconKind::Skull)},
        {"monster", static_cast<int>(IconKind::Skull)},           {"enemy", static_cast<int>(IconKind::Skull)},
        {"shield", static_cast<int>(IconKind::Shield)},           {"defen", static_cast<int>(IconKind::Shield)},
        {"recycle", static_cast<int>(IconKind::Recycle)},         {"refund", static_cast<int>(IconKind::Recycle)},
        {"sell", static_cast<int>(IconKind::Recycle)},            {"dice", static_cast<int>(IconKind::Dice)},
        {"random", static_cast<int>(IconKind::Dice)},             {"sp", static_cast<int>(IconKind::Sp)},
    };
    for (const Keyword& k : words)
        if (Starts(w, k.word)) {
            known = true;
            return static_cast<IconKind>(k.value);
        }
    // The star is just a filler here; callers must read the flag to know whether a word matched.
    known = false;
    return IconKind::Star;
}

// "common_icon_<what>", "icon_<what>", "common_icon_store_<what><n>", "common_icon_piece<NN>".
bool IconLook(std::string_view n, SpriteLook& out) {
    std::string_view rest;
    for (std::string_view prefix : {"common_icon_", "icon_", "ic_"})
        if (Starts(n, prefix)) {
            rest = n.substr(prefix.size());
            break;
        }
    bool known = false;
    IconKind icon = IconKind::Star;
    if (!rest.empty()) {
        // With an icon prefix the name is accepted whatever follows, and an unknown word is drawn
        // as a star.
        icon = IconFromWord(rest, known);
        if (!known) icon = IconKind::Star;
    } else {
        // Bare currency names draw as their icon too.
        for (std::string_view bare : {"gold", "gem", "coin", "fuel", "energy", "star", "lock", "crown", "trophy", "heart"})
            if (Starts(n, bare) && (n.size() == bare.size() || !std::isalpha(static_cast<unsigned char>(n[bare.size()])))) {
                // Looks up the whole name and not just the bare word, so "crown_silver" gets the
                // silver crown where "crown" alone would give gold. The word must end there or be
                // followed by something other than a letter, so "gem2" passes and "golden"
                // doesn't.
                icon = IconFromWord(n, known);
                break;
            }
        if (!known) return false;
    }
    out = Make(LookKind::Icon);
    out.icon = icon;
    // A bare name leaves rest empty, so its number isn't read: "gem3" gets variant 1, while
    // "icon_gem3" gets 3.
    const int number = TrailingNumber(rest);
    if (icon == IconKind::Piece || icon == IconKind::ShadowPiece) {
        // The piece of a tank kind wears that kind's colour; the plain piece is the random one.
        out.variant = number;
        // The colour wraps round the 14 kinds while the variant keeps the number as written:
        // "icon_piece16" has variant 16 and the colour of kind 2, ice.
        out.base = number >= 0 ? SpriteLookTable::TankColor(number % SpriteLookTable::kTankKinds) : Rgba::Hex(0xB37CF0);
    } else {
        out.variant = std::max(number, 1);
    }
    return true;
}

bool SceneryLook(std::string_view n, SpriteLook& out) {
    // Tested ahead of the grounds, so "bg_gate2" is a gate. The number isn't limited here as it is
    // for portraits and grounds; "gate12" keeps variant 12.
    if (Has(n, "gate") || Starts(n, "enterance") || Starts(n, "entrance")) {
        out = Make(LookKind::Gate);
        out.variant = Has(n, "event") ? 6 : std::max(TrailingNumber(n), 1);
        return true;
    }
    for (std::string_view p : {"worldmap_chapter", "chapter_", "chapter", "world_", "map_chapter"})
        if (Starts(n, p) && TrailingNumber(n) >= 0) {
            out = Make(LookKind::Portrait);
            // "chapter_0" gives 1 and "chapter_9" gives 6. A name without a number at the end
            // doesn't get here, which leaves "world_bg" to the menu backdrops below.
            out.variant = std::clamp(TrailingNumber(n) == 0 ? 1 : TrailingNumber(n), 1, 6);
            return true;
        }
    // The battle's grounds: "<N> stage" for chapter N, "event stage" for the event map.
    if (Has(n, "stage") && (Has(n, "event") || (!n.empty() && n.front() >= '0' && n.front() <= '9'))) {
        out = Make(LookKind::Background);
        out.seed = Hash(n);
        // The number stands in front here, so TrailingNumber can't read it; std::atoi stops at the
        // first character that isn't a digit. "3 stage" gives 3 and "12 stage" is held to 5, since
        // 6 is kept for the event.
        out.variant = Has(n, "event") ? 6 : std::clamp(std::atoi(std::string(n).c_str()), 1, 5);
        return true;
    }
    // Exact names of the menu backdrop, which is variant 0. Several don't begin with "bg", so the
    // prefix tests below would miss them, and "background" would otherwise be taken for chapter
    // 1's ground.
    const bool menuBg = n == "intro_bg" || n == "loading_bg" || n == "lobby_bg" || n == "world_bg" ||
                        n == "main_bg" || n == "menu_bg" || n == "background";
    if (Starts(n, "bg_") || Starts(n, "bg") || Starts(n, "background") || menuBg) {
        out = Make(LookKind::Background);
        out.seed = Hash(n);
        if (menuBg || Has(n, "intro") || Has(n, "loading") || Has(n, "lobby") || Has(n, "menu")) out.variant = 0;
        else if (Has(n, "event")) out.variant = 6;
        else out.variant = std::clamp(TrailingNumber(n) <= 0 ? 1 : TrailingNumber(n), 1, 6);
        return true;
    }
    return false;
}

// Comes last in the chain because its words are short and broad: the prefix "bar" would also take
// "barrier", which EffectLook has claimed by then. Within it the road is tested first, then bars,
// then tiles.
bool UiLook(std::string_view n, SpriteLook& out) {
    auto any = [&](std::initializer_list<std::string_view> words, bool prefixOnly) {
        for (std::string_view w : words)
            if (prefixOnly ? Starts(n, w) : Has(n, w)) return true;
        return false;
    };
    if (any({"road", "way", "path"}, true)) {
        out = Make(LookKind::Road);
        // "road_<N>" is chapter N's road, "road_event" the event map's.
        out.variant = Has(n, "event") ? 6 : std::clamp(TrailingNumber(n) <= 0 ? 1 : TrailingNumber(n), 1, 6);
        return true;
    }
    if (any({"bar", "gauge", "hpbar", "progress", "slider", "fill"}, true) || Ends(n, "_bar") || Has(n, "bar_") ||
        Ends(n, "gauge")) {
        // The back or frame of a bar is dark with variant 1, as for "hp_bar_bg"; other bars are
        // white with variant 0.
        out = Make(LookKind::Bar, (Has(n, "back") || Has(n, "bg") || Has(n, "frame")) ? Rgba::Hex(0x2E3440) : Rgba::Hex(0xFFFFFF));
        out.variant = (Has(n, "back") || Has(n, "bg") || Has(n, "frame")) ? 1 : 0;
        return true;
    }
    if (any({"tankblock", "tank_block", "block", "tile", "slot", "cell", "grid"}, true)) {
        out = Make(LookKind::Tile);
        return true;
    }
    return false;
}

}  // namespace

// Keeps what follows the last slash, lowers the case and drops spaces at the end: "UI/Btn_Close "
// becomes "btn_close". Inner and leading spaces stay, and Split treats them as separators. The
// matchers compare with lower-case words, so names must pass through here first.
std::string SpriteLookTable::Normalize(std::string_view name) {
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name = name.substr(slash + 1);
    std::string out;
    out.reserve(name.size());
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes outside ASCII can have.
    for (char c : name) out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Takes a kind's number or its exact lower-case name. "13" gives 13, while "14" and unknown names
// give -1.
int SpriteLookTable::TankKind(std::string_view key) {
    if (IsNumber(key)) {
        const int k = std::stoi(std::string(key));
        return k < kTankKinds ? k : -1;
    }
    for (int i = 0; i < kTankKinds; ++i)
        if (key == kTanks[static_cast<std::size_t>(i)].name) return i;
    return -1;
}

// A kind out of range gets a neutral gray, so the -1 from TankKind can be passed on without a
// check.
Rgba SpriteLookTable::TankColor(int kind) {
    if (kind < 0 || kind >= kTankKinds) return Rgba::Hex(0x8A94A0);
    return Rgba::Hex(kTanks[static_cast<std::size_t>(kind)].color);
}

// Expects the bare monster name, as in "bat"; with a prefix such as "enemy_" the table has no
// match and the result is 0.
int SpriteLookTable::MonsterChapter(std::string_view name) {
    const MonsterArt* m = FindMonster(Normalize(name));
    return m ? m->chapter : 0;
}

Rgba SpriteLookTable::ChapterColor(int chapter) {
    return Rgba::Hex(kChapterColors[std::clamp(chapter, 0, 6)]);
}

SpriteLook SpriteLookTable::Find(std::string_view atlas, std::string_view rawName) {
    // The matchers work on views into this string, so it has to live until the look is done. The
    // look itself holds no text and can be returned freely.
    const std::string n = Normalize(rawName);
    SpriteLook out;
    const auto words = Split(n);
    // Compares whole parts, so "popup_dim" is a dimmer and "dimension" isn't.
    const bool dimmer = std::any_of(words.begin(), words.end(), [](std::string_view w) {
        return w == "dim" || w == "overlay" || w == "fade" || w == "blocker";
    });
    if (n.empty() || n == "white" || n == "blank" || n == "popup_block" || n == "black" || n == "square" || n == "plain" ||
        n == "none" || dimmer)
        return Make(LookKind::Plain);
    // Evaluation stops at the first match, so this order settles names that fit several families:
    // "shadow_ice" is a tank's silhouette here, though EffectLook would take it for a shadow. Each
    // matcher writes to out just when it accepts, so a refusal leaves nothing behind for the next
    // one.
    if (TankLook(n, out) || MonsterLook(atlas, n, out) || BulletLook(atlas, n, out) || ButtonLook(n, out) ||
        IconLook(n, out) || SceneryLook(n, out) || EffectLook(n, out) || UiLook(n, out))
        return out;
    // A name that nothing claims still gets a visible picture, and the seed from its name keeps
    // that picture the same each time.
    out = Make(LookKind::Panel);
    out.seed = Hash(n);
    return out;
}

}  // namespace art
