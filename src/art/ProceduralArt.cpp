/*
 * Decides at what size a sprite look is painted and how the result may be fitted to its target,
 * then hands the painting to the painter for its kind. PlanFor classifies the look through FitOf
 * and fixes the size, and Paint takes that plan, so the two run in that order. Paint also derives
 * the nine-slice borders and the opaque flag from the finished picture.
 */
#include "art/ProceduralArt.h"

#include <algorithm>
#include <cmath>

#include "art/EffectPainter.h"
#include "art/IconPainter.h"
#include "art/MonsterPainter.h"
#include "art/Raster.h"
#include "art/SceneryPainter.h"
#include "art/TankPainter.h"
#include "art/UiPainter.h"

namespace art {

namespace {
constexpr int kMaxSide = 2048;
}  // namespace

ProceduralArt::Fit ProceduralArt::FitOf(const SpriteLook& look) {
    switch (look.kind) {
        case LookKind::Panel:
        case LookKind::Button:
        case LookKind::Bar:
        case LookKind::Tile:
            return Fit::Sliced;
        case LookKind::Effect:
            return (look.effect == EffectKind::Beam || look.effect == EffectKind::Laser) ? Fit::Stretched : Fit::Exact;
        default:
            return Fit::Exact;
    }
}

ProceduralArt::Plan ProceduralArt::PlanFor(const SpriteLook& look, int w, int h) {
    // Both sides are forced into 1..kMaxSide: a 3000 x 0 target is planned as 2048 x 1.
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    Plan plan;
    plan.fit = FitOf(look);
    plan.width = w;
    // Only the width follows the target for a stretched look: a 300 x 40 beam is painted as 300 x
    // 8.
    plan.height = plan.fit == Fit::Stretched ? 8 : h;
    return plan;
}

ArtImage ProceduralArt::Paint(const SpriteLook& look, const Plan& plan) {
    Raster r(plan.width, plan.height);
    ArtImage out;
    switch (look.kind) {
        case LookKind::Plain:
            r.FillAll([](float, float) { return Rgba{1, 1, 1, 1}; });
            break;
        case LookKind::Panel:
        case LookKind::Button:
        case LookKind::Bar:
        case LookKind::Tile: {
            const int corner = UiPainter::Corner(look, plan.width, plan.height);
            UiPainter::PaintSliced(r, look, corner);
            out.left = out.right = out.top = corner;
            // The bottom border also holds the lip, so a corner of 12 with a lip of 4 gives 12 on
            // three sides and 16 below.
            out.bottom = corner + UiPainter::Lip(look, corner);
            break;
        }
        case LookKind::RoundButton:
            UiPainter::PaintRoundButton(r, look);
            break;
        case LookKind::Road:
            UiPainter::PaintRoad(r, look);
            break;
        case LookKind::Tank:
            TankPainter::Paint(r, look);
            break;
        case LookKind::Monster:
            MonsterPainter::Paint(r, look);
            break;
        case LookKind::Bullet:
            EffectPainter::PaintBullet(r, look);
            break;
        case LookKind::Effect:
            EffectPainter::PaintEffect(r, look);
            break;
        case LookKind::Icon:
            IconPainter::Paint(r, look);
            break;
        case LookKind::Background:
            SceneryPainter::PaintBackground(r, look);
            break;
        case LookKind::Gate:
            SceneryPainter::PaintGate(r, look);
            break;
        case LookKind::Portrait:
            SceneryPainter::PaintPortrait(r, look);
            break;
    }
    // At least one pixel must remain between opposite borders: 12 and 12 on a width of 24 leave
    // none, so all four become zero while the painted pixels stay.
    if (out.Sliced()) {
        // A sliced picture smaller than its borders (a tiny plan) falls back to whole drawing.
        if (out.left + out.right >= plan.width || out.top + out.bottom >= plan.height) out.left = out.right = out.top = out.bottom = 0;
    }
    out.width = r.Width();
    out.height = r.Height();
    out.argb = r.ToArgb();
    // Tested on the rounded bytes, so an alpha just under 1 that rounds to 0xFF still counts as
    // opaque.
    out.opaque = std::all_of(out.argb.begin(), out.argb.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    return out;
}

}  // namespace art
