#pragma once
// Painter of the large pictures: chapter grounds (meadow, desert, snow, harbour deck, clockwork
// plates, the event night, and the menu backdrop), the road's start gate and chapter pictures.
#include "art/SpriteLook.h"

namespace art {

class Raster;

class SceneryPainter {
public:
    static void PaintBackground(Raster& r, const SpriteLook& look);
    static void PaintGate(Raster& r, const SpriteLook& look);
    static void PaintPortrait(Raster& r, const SpriteLook& look);
};

}  // namespace art
