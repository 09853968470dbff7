#pragma once
// How one sprite name is drawn: the kind of picture, its colours and the variant details a painter
// needs (tank kind and merge level, monster body and walk frame, icon, chapter...). Looks come
// from SpriteLookTable; ProceduralArt paints them.
#include <cstdint>
#include <string>

#include "art/Rgba.h"

namespace platform {

enum class LookKind {
    Plain,       // a flat rectangle of the image colour
    Panel,       // rounded frame for popups, cards and slots
    Button,      // raised rounded button
    RoundButton, // raised circular button
    Bar,         // pill bar (gauges, hit points, loading)
    Tile,        // a grid block of the tank area
    Road,        // the monsters' road
    Tank,        // a tank seen from above, barrel up
    Monster,     // a road monster, one walk frame in one facing
    Bullet,      // a shot, flying up
    Effect,      // mines, tornadoes, beams, jelly, rocks, barriers, range circles, marks, bursts
    Icon,        // currencies, pieces, crowns and small symbols
    Background,  // a chapter's ground
    Gate,        // the road's start gate
    Portrait,    // a chapter picture for cards and the world map
};

enum class Facing { Front, Back, Left, Right };

// A whole tank, or one of the two parts a battle draws apart so that the turret can aim.
enum class TankPart { Whole, Hull, Turret };

enum class EffectKind { Mine, Tornado, Beam, Laser, Jelly, Rock, Barrier, Range, Target, Burst, Smoke, Shadow, Glow };

enum class IconKind {
    Gold, Gem, Fuel, Piece, ShadowPiece, CrownGold, CrownSilver, CrownCopper, GemPile, GoldPile, Box,
    Star, StarEmpty, Lock, Exp, Sp, Trophy, Gear, Close, Check, Plus, Minus, ArrowLeft, ArrowRight,
    ArrowUp, ArrowDown, Pause, Play, Speed, Heart, Clock, Sound, SoundOff, Music, Video, Mail, Ranking,
    Shop, Bag, Map, Home, Info, Question, Exclaim, Refresh, Swords, Skull, Shield, Recycle, Dice,
};

enum class MonsterBody { Blob, Bug, Bat, Moth, Bird, Beast, Worm, Golem, Ghost };
enum class MonsterFeature { None, Tail, Claws, Hat, Tusks, LongEars, PointyEars, Tufts, Lantern, Glow };

struct SpriteLook {
    LookKind kind = LookKind::Plain;
    Rgba base = Rgba::Hex(0xFFFFFF);   // main colour
    Rgba accent = Rgba::Hex(0x333344); // second colour (trim, eyes, symbol)
    int variant = 0;       // tank kind, bullet kind, chapter of a background or gate, button face
    int level = 0;         // merge level shown on a tank (1..8), 0 for none
    int frame = 0;         // walk frame 0..2
    Facing facing = Facing::Front;
    EffectKind effect = EffectKind::Burst;
    IconKind icon = IconKind::Star;
    MonsterBody body = MonsterBody::Blob;
    MonsterFeature feature = MonsterFeature::None;
    bool boss = false;     // crown, horns and a heavier outline
    bool flying = false;
    bool silhouette = false;  // an unowned tank: one dark shape
    TankPart part = TankPart::Whole;
    std::uint32_t seed = 0;   // scatter of decorations, from the name

    bool operator==(const SpriteLook&) const = default;
};

}  // namespace platform
