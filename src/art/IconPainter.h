#pragma once
// Painter of icons: currencies (gold, gems, fuel), tank pieces, crowns, store bundles and the small
// symbols of the interface (arrows, check, close, gear, sound...).
#include "art/Shape.h"
#include "art/SpriteLook.h"

namespace art {

class Raster;

class IconPainter {
public:
    static void Paint(Raster& r, const SpriteLook& look);
    // A flat one-colour symbol at `centre` with half-size `size`, in the raster's current view.
    static void Symbol(Raster& r, IconKind icon, Pt centre, float size, Rgba color);
    // The shape of a flat symbol, if the icon has one.
    static Shape SymbolShape(IconKind icon, Pt c, float s);
};

}  // namespace art
