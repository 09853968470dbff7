#pragma once
// Paints sprite looks into pixels, at the size they show on screen so the renderer copies them
// pixel for pixel. Frames, buttons and bars also carry nine-slice borders, so a picture painted for
// one size can stand in for another while an element is still changing size; beams are painted as
// a short strip that is stretched along their length.
#include <cstdint>
#include <vector>

#include "art/SpriteLook.h"

namespace art {

struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // straight alpha, rows top to bottom
    // Nine-slice borders in pixels; all zero draws the whole picture over the target rectangle.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool opaque = false;  // every pixel fully covered: drawn without blending
    bool Sliced() const { return left || top || right || bottom; }
};

class ProceduralArt {
public:
    enum class Fit { Exact, Sliced, Stretched };

    struct Plan {
        Fit fit = Fit::Exact;
        int width = 0;   // the size to paint at
        int height = 0;
    };

    static Fit FitOf(const SpriteLook& look);
    // What to paint for a target of w x h pixels.
    static Plan PlanFor(const SpriteLook& look, int w, int h);
    static ArtImage Paint(const SpriteLook& look, const Plan& plan);
};

}  // namespace art
