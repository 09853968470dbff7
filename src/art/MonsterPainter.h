#pragma once
// Painter of road monsters: one of a few cartoon bodies (blob, bug, bat, moth, bird, beast, worm,
// golem, ghost) in the monster's colour, facing front, back, left or right, in one of three walk
// frames (bob and step, or wing beat for fliers). Bosses wear horns and a crown.
#include "art/SpriteLook.h"

namespace art {

class Raster;

class MonsterPainter {
public:
    static void Paint(Raster& r, const SpriteLook& look);
};

}  // namespace art
