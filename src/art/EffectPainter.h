#pragma once
// Painter of shots (one per tank kind, flying up) and battle effects: mines, tornadoes, satellite
// beams and laser beams, jelly, rocks, barrier blocks, range circles, target marks, bursts, smoke,
// shadows and glows.
#include "art/SpriteLook.h"

namespace art {

class Raster;

class EffectPainter {
public:
    static void PaintBullet(Raster& r, const SpriteLook& look);
    static void PaintEffect(Raster& r, const SpriteLook& look);
};

}  // namespace art
