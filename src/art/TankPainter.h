#pragma once
// Painter of tanks seen from above with the barrel pointing up (so a rotated image aims): treads,
// a hull in the kind's colour, the kind's own turret and barrel, and a badge with the merge level.
#include "art/Shape.h"
#include "art/SpriteLook.h"

namespace art {

class Raster;

class TankPainter {
public:
    static void Paint(Raster& r, const SpriteLook& look);
    // A digit 0..9 as rounded strokes inside the box (for level badges).
    static Shape Digit(int digit, Box box, float stroke);
    // The badge colour of a merge level 1..8.
    static Rgba LevelColor(int level);
};

}  // namespace art
