#pragma once
// Painters of the interface pieces: framed panels, raised buttons (square and round), pill bars,
// grid tiles and the road. Sliced pieces paint only their corners and a two-pixel middle.
#include "art/SpriteLook.h"

namespace art {

class Raster;

class UiPainter {
public:
    // Corner size in pixels of a sliced piece shown at w x h.
    static int Corner(const SpriteLook& look, int w, int h);
    // The extra bottom border of raised buttons.
    static int Lip(const SpriteLook& look, int corner);
    static void PaintSliced(Raster& r, const SpriteLook& look, int corner);
    static void PaintRoundButton(Raster& r, const SpriteLook& look);
    static void PaintRoad(Raster& r, const SpriteLook& look);
};

}  // namespace art
