#pragma once
// Paints sprite looks into pixels. A look is painted at the size it shows on screen (rounded to a
// few steps so slightly different sizes share one picture), as a nine-slice for frames, buttons
// and bars (only the corners are painted; the middle stretches), or as a strip stretched along its
// length for beams.
#include <cstdint>
#include <vector>

#include "platform/SpriteLook.h"

namespace platform {

struct ArtImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // straight alpha, rows top to bottom
    // Nine-slice borders in pixels; all zero draws the whole picture over the target rectangle.
    int left = 0, top = 0, right = 0, bottom = 0;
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
    // What to paint for a target of w x h pixels; the paint size is also the cache key.
    static Plan PlanFor(const SpriteLook& look, int w, int h);
    static ArtImage Paint(const SpriteLook& look, const Plan& plan);
};

}  // namespace platform
