/*
 * Draws bullet and effect sprites into a Raster out of simple shapes, with the picture chosen by
 * the variant or effect kind of a SpriteLook. Each picture is built from back to front, as later
 * fills cover earlier ones, so the order of the calls is part of the drawing. Most pictures use
 * the square view set by Square, which must come before the first shape; beams and the tornado set
 * views of their own. Nothing is kept between calls: variation comes in through the look's seed,
 * frame and base colour.
 */
#include "art/EffectPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Raster.h"

namespace art {

namespace {

constexpr Rgba kInk = Rgba::Hex(0x262A35);

// Puts the origin in the middle and lets -1..1 span the shorter side, with y up. On a 128 by 64
// raster one unit is 32 pixels, so shapes keep their proportions and the longer side has room to
// spare.
void Square(Raster& r) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f, true);
}

// Outline width in view units, never thinner than 1.2 pixels. At 64 pixels per unit the 0.05 wins
// and gives 3.2 pixels; at 16 the floor wins with 0.075 units, which is 1.2 pixels.
float Line(const Raster& r) { return std::max(0.05f, 1.2f / r.PixelsPerUnit()); }

void Part(Raster& r, const Shape& s, const Paint& p) { r.FillOutlined(s, p, Line(r), kInk); }

// The feather is given in view units and converted to the pixels FillSoft takes, so a glow keeps
// its look at every raster size.
void Glow(Raster& r, const Shape& s, Rgba c, float feather) { r.FillSoft(s, c, r.PixelsPerUnit() * feather); }

// A small linear congruential generator whose whole state is `s`, so a seed repeats the same
// sequence on every platform. Adding or removing a draw shifts all the values after it and changes
// the picture.
struct Rand {
    std::uint32_t s;
    float Next() {
        // The unsigned product wraps at 32 bits by design. The lowest eight bits are dropped
        // because they repeat with short periods, and the 16 above them are scaled to 0..1, both
        // ends included.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    }
};

// A vertical beam: bright core, coloured glow, uniform along its length.
void Beam(Raster& r, Rgba glow, Rgba core) {
    // Works in pixels, because the beam fills the raster's full width whatever its height.
    r.SetPixelView();
    const float w = static_cast<float>(r.Width());
    r.FillAll([&](float x, float) {
        const float t = std::abs(x / w - 0.5f) * 2.0f;  // 0 centre .. 1 edge
        const float g = std::max(0.0f, 1.0f - t);
        // Pure core colour up to t = 0.15, pure glow from t = 0.35, and a blend between: t = 0.25
        // gives half of each.
        const float coreMix = std::clamp((0.35f - t) / 0.2f, 0.0f, 1.0f);
        Rgba c = Rgba::Mix(glow, core, coreMix);
        // The square makes the fade soft and the 1.4 widens the solid middle: t = 0.5 gives 0.25 *
        // 1.4 = 0.35, while anything within about 0.15 of the centre is clamped to opaque. The
        // edge reaches zero, so no border shows.
        c.a = std::clamp(g * g * 1.4f, 0.0f, 1.0f);
        return c;
    });
}

// A landmine seen from above: a ridged metal disc in the mine tank's olive, bolts round its top
// plate and a red light in the middle, on a soft shadow.
void Landmine(Raster& r, Rgba body) {
    r.FillSoft(Shape::Ellipse({0.05f, -0.12f}, 0.86f, 0.78f), Rgba{0, 0, 0, 0.35f}, r.PixelsPerUnit() * 0.1f);
    Part(r, Shape::Star({0, 0}, 12, 0.84f, 0.74f, 90, 0.04f), body.Shade(-0.35f));
    Part(r, Shape::Circle({0, 0}, 0.66f), Paint::Radial({-0.22f, 0.24f}, 0.9f, body.Shade(0.25f), body.Shade(-0.3f)));
    r.Fill(Shape::Ring({0, 0}, 0.48f, 0.05f), body.Shade(-0.45f));
    // Six bolts, 1.0472 radians or 60 degrees apart, the first at about 30 degrees. At distance
    // 0.57 with radius 0.06 they end at 0.63, just inside the plate's 0.66.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 1.0472f + 0.52f;
        r.Fill(Shape::Circle({std::cos(a) * 0.57f, std::sin(a) * 0.57f}, 0.06f), Rgba::Hex(0xD8DCE2));
    }
    Glow(r, Shape::Circle({0, 0}, 0.26f), Rgba::Hex(0xFF3030, 0.8f), 0.14f);
    Part(r, Shape::Circle({0, 0}, 0.17f), Paint::Radial({-0.05f, 0.06f}, 0.2f, Rgba::Hex(0xFFB0A0), Rgba::Hex(0xE02020)));
}

// A funnel of wind over its whole rectangle (x -1..1 across, y up): stacked swirling rings,
// wide at the top, a dust cloud at the foot and flung debris. `phase` turns the swirl.
void Funnel(Raster& r, int phase, std::uint32_t seed) {
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    // One unit is half the width, not half the shorter side, so y runs from -h/w to h/w and a
    // taller raster gives a taller funnel.
    r.SetView(w * 0.5f, h * 0.5f, w * 0.5f, true);
    // The margins leave room for the top ring and the dust. A raster twice as high as wide has its
    // top at 1.88 and its foot at -1.8.
    const float top = h / w - 0.12f, foot = -h / w + 0.2f;
    // 2.1 radians are about a third of a turn, so three successive phases come nearly full circle.
    const float turn = static_cast<float>(phase) * 2.1f;
    r.FillSoft(Shape::Ellipse({0, foot}, 0.8f, 0.18f), Rgba::Hex(0xC8B89A, 0.55f), r.PixelsPerUnit() * 0.12f);
    // The body: a translucent sleeve whose sides sway with the swirl.
    constexpr int kSides = 12;
    std::vector<Pt> sleeve;
    // Half the funnel's width at height t, from 0.14 at the foot to 0.92 at the top. The sleeve
    // and the rings both use it and would come apart if only one were changed.
    auto half = [](float t) { return 0.14f + t * t * 0.7f + t * 0.08f; };
    // Sideways shift at height t, at most 0.12 near the foot and 0.06 at the top. There the ring's
    // 0.92 + 0.02 plus 0.06 comes to 1.0, the edge of the view, so a wider top would be cut off.
    auto sway = [turn](float t) { return std::sin(t * 4.0f + turn) * 0.12f * (1.0f - t * 0.5f); };
    for (int i = 0; i <= kSides; ++i) {
        const float t = static_cast<float>(i) / kSides;
        sleeve.push_back({sway(t) + half(t), foot + t * (top - foot)});
    }
    // The left side runs back down from the top, so the points form one closed outline; going up
    // again would make the polygon cross itself.
    for (int i = kSides; i >= 0; --i) {
        const float t = static_cast<float>(i) / kSides;
        sleeve.push_back({sway(t) - half(t), foot + t * (top - foot)});
    }
    r.Fill(Shape::Polygon(sleeve, 0.05f), Paint::Linear({0, top}, Rgba::Hex(0xDDF0F4, 0.7f), {0, foot}, Rgba::Hex(0xA9CCD6, 0.55f)));
    constexpr int kRings = 9;
    // From the foot upwards, so each wider ring lies over the one below. Dividing by kRings - 1
    // puts the first ring at t = 0 and the last at t = 1.
    for (int i = 0; i < kRings; ++i) {
        const float t = static_cast<float>(i) / (kRings - 1);
        const float y = foot + t * (top - foot);
        const float rx = half(t) + 0.02f;
        const float ry = 0.06f + t * 0.1f;
        const float x = sway(t);
        r.Fill(Shape::Ellipse({x, y}, rx, ry), Rgba::Hex(0xB8DCE4, 0.35f + t * 0.15f));
        r.Fill(Shape::Ellipse({x, y}, rx, ry).Outline(0.045f), Rgba::Hex(0xF2FAFC, 0.7f + t * 0.25f));
        // A streak on the near side of each ring, where the wind comes round.
        const float a = turn + t * 5.0f;
        r.Fill(Shape::Capsule({x + std::cos(a) * rx * 0.8f, y - ry * 0.6f}, {x + std::cos(a + 0.9f) * rx * 0.8f, y - ry * 0.9f}, 0.03f),
               Rgba::Hex(0x7FB8C8, 0.8f));
    }
    // Debris height, starting angle and size depend on the seed alone. The turn is added to the
    // angle, so with the same seed the pieces circle from phase to phase instead of jumping about.
    Rand rnd{seed | 1u};
    for (int i = 0; i < 6; ++i) {
        const float t = rnd.Next();
        const float a = rnd.Next() * 6.28f + turn;
        const float y = foot + t * (top - foot);
        const float d = 0.2f + t * 0.75f;
        r.Fill(Shape::Circle({std::cos(a) * d, y + std::sin(a) * 0.08f}, 0.035f + rnd.Next() * 0.03f), Rgba::Hex(0x8A7A62, 0.9f));
    }
}

}  // namespace

// Paints one projectile, with anything that has a nose pointing up along +y. The base colour shows
// only on the missile, the rocket and the mine; the other variants have fixed colours. A variant
// without a case of its own becomes the twin pellets.
void EffectPainter::PaintBullet(Raster& r, const SpriteLook& look) {
    Square(r);
    const Rgba c = look.base;
    switch (look.variant) {
        case 0:  // cannon ball
            Glow(r, Shape::Circle({0, -0.25f}, 0.45f), Rgba::Hex(0xFFB23F, 0.35f), 0.25f);
            Part(r, Shape::Circle({0, 0.05f}, 0.55f), Paint::Radial({-0.2f, 0.25f}, 0.8f, Rgba::Hex(0x7A8090), Rgba::Hex(0x262A35)));
            r.Fill(Shape::Circle({-0.18f, 0.25f}, 0.14f), Rgba{1, 1, 1, 0.6f});
            break;
        case 1:  // arrow
            Part(r, Shape::Capsule({0, -0.75f}, {0, 0.5f}, 0.07f), Rgba::Hex(0xC49A5A));
            Part(r, Shape::Polygon({{-0.22f, 0.45f}, {0.22f, 0.45f}, {0, 0.95f}}, 0.02f), Rgba::Hex(0xC9D1DB));
            // The sign mirrors one feather to both sides of the shaft.
            for (float s : {-1.0f, 1.0f}) Part(r, Shape::Polygon({{0, -0.5f}, {s * 0.22f, -0.85f}, {s * 0.05f, -0.9f}, {0, -0.75f}}), Rgba::Hex(0xF0524A));
            break;
        case 2:  // ice shard
            Glow(r, Shape::Circle({0, 0}, 0.5f), Rgba::Hex(0xA8E8FF, 0.5f), 0.2f);
            Part(r, Shape::Polygon({{0, 0.95f}, {0.3f, 0.1f}, {0, -0.8f}, {-0.3f, 0.1f}}, 0.02f), Paint::Linear({-0.3f, 0}, Rgba::Hex(0xFFFFFF), {0.3f, 0}, Rgba::Hex(0x7FD3F7)));
            break;
        case 3:  // small missile
        case 7:  // rocket
        {
            // Both share one drawing; the small missile shrinks every coordinate by 0.75, so its
            // tip sits at 0.69 instead of 0.92.
            const float s = look.variant == 7 ? 1.0f : 0.75f;
            Glow(r, Shape::Circle({0, -0.7f * s}, 0.25f * s), Rgba::Hex(0xFFB23F, 0.9f), 0.15f);
            r.Fill(Shape::Polygon({{-0.12f * s, -0.55f * s}, {0.12f * s, -0.55f * s}, {0, -0.98f * s}}), Rgba::Hex(0xFFE27A));
            for (float side : {-1.0f, 1.0f})
                Part(r, Shape::Polygon({{side * 0.14f * s, -0.2f * s}, {side * 0.34f * s, -0.6f * s}, {side * 0.14f * s, -0.55f * s}}), c);
            // Painted after the fins: their roots start at 0.14, inside the body's half width of
            // 0.15, so the body hides the joint.
            Part(r, Shape::RoundRect({-0.15f * s, -0.55f * s, 0.15f * s, 0.55f * s}, 0.1f * s), Rgba::Hex(0xF4F1EA));
            Part(r, Shape::Polygon({{-0.15f * s, 0.5f * s}, {0.15f * s, 0.5f * s}, {0, 0.92f * s}}, 0.02f), c);
            break;
        }
        case 4:  // poison drop
            Glow(r, Shape::Circle({0, -0.1f}, 0.5f), Rgba::Hex(0x9BEA5A, 0.4f), 0.2f);
            // Circle and tip are united before filling, so the outline runs round the whole drop
            // and not across the joint.
            Part(r, Shape::Circle({0, -0.2f}, 0.45f).Union(Shape::Polygon({{-0.38f, 0.0f}, {0, 0.85f}, {0.38f, 0.0f}})),
                 Paint::Radial({-0.15f, 0.0f}, 0.8f, Rgba::Hex(0xC8F59A), Rgba::Hex(0x4FA82A)));
            r.Fill(Shape::Circle({-0.15f, -0.05f}, 0.1f), Rgba{1, 1, 1, 0.6f});
            break;
        case 5:  // shield pulse
            r.Fill(Shape::Ring({0, 0}, 0.7f, 0.14f), Rgba::Hex(0x8FC2FF, 0.9f));
            Glow(r, Shape::Ring({0, 0}, 0.7f, 0.1f), Rgba::Hex(0xFFFFFF, 0.6f), 0.08f);
            break;
        case 6:  // satellite beam head
            Glow(r, Shape::Circle({0, 0}, 0.6f), Rgba::Hex(0xFFF3A0, 0.6f), 0.3f);
            r.Fill(Shape::Circle({0, 0}, 0.3f), Rgba::Hex(0xFFFFFF));
            break;
        case 8:  // the mine tank's mine, thrown and then lying on the road
            Landmine(r, c);
            break;
        case 9:  // bolt
            Glow(r, Shape::Circle({0, 0}, 0.6f), Rgba::Hex(0xFFF3A0, 0.5f), 0.25f);
            Part(r, Shape::Polygon({{0.15f, 0.95f}, {-0.4f, 0.0f}, {-0.02f, 0.02f}, {-0.2f, -0.95f}, {0.42f, 0.12f}, {0.04f, 0.1f}}, 0.02f),
                 Rgba::Hex(0xFFE35A));
            break;
        case 10:  // wind puff
            // Three rings at radii 0.25, 0.47 and 0.69, each fainter than the last. The circle cut
            // from their lower right leaves open curls instead of closed rings.
            for (int i = 0; i < 3; ++i)
                r.Fill(Shape::Ring({0, 0}, 0.25f + static_cast<float>(i) * 0.22f, 0.08f).Subtract(Shape::Circle({0.3f, -0.3f + static_cast<float>(i) * 0.1f}, 0.3f)),
                       Rgba::Hex(0xC8FFF0, 0.9f - static_cast<float>(i) * 0.2f));
            break;
        case 11:  // thorn leaf
            Part(r, Shape::Ellipse({0, 0}, 0.3f, 0.8f), Paint::Linear({-0.3f, 0}, Rgba::Hex(0x8FE06A), {0.3f, 0}, Rgba::Hex(0x3E8F2A)));
            r.Fill(Shape::Capsule({0, -0.7f}, {0, 0.7f}, 0.03f), Rgba::Hex(0x2E6B1F));
            break;
        case 12:  // laser spark
            Glow(r, Shape::Circle({0, 0}, 0.6f), Rgba::Hex(0xFF6AC8, 0.6f), 0.3f);
            r.Fill(Shape::Capsule({0, -0.5f}, {0, 0.5f}, 0.16f), Rgba::Hex(0xFFFFFF));
            break;
        default:  // twin pellets
            for (float x : {-0.3f, 0.3f}) {
                Glow(r, Shape::Capsule({x, -0.4f}, {x, 0.2f}, 0.12f), Rgba::Hex(0xFFC83A, 0.5f), 0.12f);
                Part(r, Shape::Capsule({x, -0.2f}, {x, 0.6f}, 0.14f), Paint::Linear({x, 0.6f}, Rgba::Hex(0xFFF4C0), {x, -0.2f}, Rgba::Hex(0xE0A21A)));
            }
            break;
    }
}

void EffectPainter::PaintEffect(Raster& r, const SpriteLook& look) {
    Rand rnd{look.seed | 1u};
    // The beams set a pixel view of their own and return before Square is reached.
    switch (look.effect) {
        case EffectKind::Beam: Beam(r, Rgba::Hex(0xFFE27A), Rgba::Hex(0xFFFFFF)); return;
        case EffectKind::Laser: Beam(r, Rgba::Hex(0xFF3D9A), Rgba::Hex(0xFFE8F6)); return;
        default: break;
    }
    // A tornado fills its rectangle (a tall one stands tall); every other effect fits a square.
    if (look.effect == EffectKind::Tornado) {
        Funnel(r, look.frame, look.seed);
        return;
    }
    // From here on the cases may rely on the square view.
    Square(r);
    switch (look.effect) {
        case EffectKind::Mine:
            Landmine(r, look.base);
            break;
        case EffectKind::Jelly: {
            const Shape jelly = Shape::RoundRect({-0.75f, -0.7f, 0.75f, 0.45f}, 0.35f).Union(Shape::Circle({0, 0.3f}, 0.45f));
            // Outlined in dark pink rather than through Part, whose ink would be too hard for a
            // translucent body.
            r.FillOutlined(jelly, Paint::Linear({0, 0.8f}, Rgba::Hex(0xFFB8E0, 0.9f), {0, -0.7f}, Rgba::Hex(0xF04FA8, 0.85f)), Line(r), Rgba::Hex(0xB02A78));
            r.Fill(Shape::Ellipse({-0.3f, 0.4f}, 0.22f, 0.12f).Rotated({-0.3f, 0.4f}, 25), Rgba{1, 1, 1, 0.7f});
            for (int i = 0; i < 4; ++i)
                r.Fill(Shape::Ring({-0.4f + rnd.Next() * 0.8f, -0.5f + rnd.Next() * 0.7f}, 0.06f + rnd.Next() * 0.05f, 0.025f), Rgba{1, 1, 1, 0.6f});
            break;
        }
        case EffectKind::Rock: {
            r.FillSoft(Shape::Ellipse({0, -0.72f}, 0.8f, 0.16f), Rgba{0, 0, 0, 0.3f}, r.PixelsPerUnit() * 0.05f);
            const Shape rock = Shape::Polygon({{-0.8f, -0.6f}, {-0.85f, 0.05f}, {-0.45f, 0.62f}, {0.15f, 0.75f}, {0.7f, 0.4f}, {0.85f, -0.2f}, {0.6f, -0.65f}}, 0.08f);
            Part(r, rock, Paint::Linear({-0.4f, 0.7f}, Rgba::Hex(0xB0B4BA), {0.4f, -0.7f}, Rgba::Hex(0x5E646E)));
            r.Fill(Shape::Polygon({{-0.45f, 0.55f}, {0.15f, 0.68f}, {0.05f, 0.2f}, {-0.5f, 0.15f}}, 0.04f), Rgba{1, 1, 1, 0.25f});
            r.Fill(Shape::Capsule({0.1f, 0.1f}, {0.35f, -0.25f}, 0.025f).Union(Shape::Capsule({0.35f, -0.25f}, {0.3f, -0.55f}, 0.025f)), Rgba::Hex(0x3A3F4A));
            break;
        }
        case EffectKind::Barrier: {
            // The backing plate is the mortar: it shows through the gaps left between the bricks.
            Part(r, Shape::RoundRect({-0.85f, -0.85f, 0.85f, 0.85f}, 0.12f), Rgba::Hex(0x9C6A3F));
            for (int row = 0; row < 3; ++row) {
                const float y0 = -0.75f + static_cast<float>(row) * 0.5f;
                const float shift = row % 2 ? 0.35f : 0.0f;
                // Odd rows are shifted by half a brick, so the columns start at -1 to fill the gap
                // on the left. In row 1 that brick begins at -0.75 - 0.7 + 0.35 = -1.1, and the
                // Intersect trims it at -0.75. In even rows the same column falls wholly outside
                // and draws nothing.
                for (int col = -1; col < 3; ++col) {
                    const float x0 = -0.75f + static_cast<float>(col) * 0.7f + shift;
                    const Shape brick = Shape::RoundRect({x0 + 0.03f, y0 + 0.03f, x0 + 0.67f, y0 + 0.45f}, 0.06f)
                                            .Intersect(Shape::RoundRect({-0.75f, -0.75f, 0.75f, 0.75f}, 0.06f));
                    r.Fill(brick, Paint::Linear({0, y0 + 0.45f}, Rgba::Hex(0xE08A55), {0, y0}, Rgba::Hex(0xB8603A)));
                }
            }
            break;
        }
        case EffectKind::Range:
            r.Fill(Shape::Circle({0, 0}, 0.97f), Rgba{1, 1, 1, 0.12f});
            // The rim is at least two pixels wide, so it stays visible on small rasters: at 32
            // pixels per unit it takes 0.0625 units instead of 0.02.
            r.Fill(Shape::Ring({0, 0}, 0.96f, std::max(0.02f, 2.0f / r.PixelsPerUnit())), Rgba{1, 1, 1, 0.75f});
            break;
        case EffectKind::Target: {
            const Rgba red = Rgba::Hex(0xFF3B3B);
            r.Fill(Shape::Ring({0, 0}, 0.62f, 0.1f).Offset(0.03f), Rgba{0, 0, 0, 0.35f});
            r.Fill(Shape::Ring({0, 0}, 0.62f, 0.1f), red);
            // One tick from 0.45 to 0.92, crossing the ring at 0.62, turned about the centre in
            // quarter turns.
            for (int i = 0; i < 4; ++i)
                r.Fill(Shape::Capsule({0, 0.45f}, {0, 0.92f}, 0.05f).Rotated({0, 0}, 90.0f * static_cast<float>(i)), red);
            r.Fill(Shape::Circle({0, 0}, 0.1f), red);
            break;
        }
        case EffectKind::Burst:
            Glow(r, Shape::Circle({0, 0}, 0.55f), Rgba::Hex(0xFFB23F, 0.6f), 0.3f);
            // An eight-pointed star looks the same after 45 degrees, so the remainder covers every
            // whole-degree position that differs.
            r.Fill(Shape::Star({0, 0}, 8, 0.85f, 0.4f, static_cast<float>(look.seed % 45), 0.02f), Rgba::Hex(0xFFB23F));
            // Half a step further round, 22.5 degrees, so the inner points fall between the outer
            // ones.
            r.Fill(Shape::Star({0, 0}, 8, 0.55f, 0.28f, static_cast<float>(look.seed % 45) + 22.5f, 0.02f), Rgba::Hex(0xFFE27A));
            r.Fill(Shape::Circle({0, 0}, 0.22f), Rgba::Hex(0xFFFFFF));
            break;
        case EffectKind::Smoke:
            // Five puffs about 72 degrees apart, each moved by up to 0.4 radians and varied in
            // size by the seed.
            for (int i = 0; i < 5; ++i) {
                const float a = static_cast<float>(i) * 1.256f + rnd.Next() * 0.4f;
                r.Fill(Shape::Circle({std::cos(a) * 0.38f, std::sin(a) * 0.3f}, 0.32f + rnd.Next() * 0.12f), Rgba::Hex(0xE4E7EC, 0.75f));
            }
            // Comes last to cover the middle, where the puffs overlap.
            r.Fill(Shape::Circle({0, 0}, 0.38f), Rgba::Hex(0xF6F7F9, 0.85f));
            break;
        case EffectKind::Shadow:
            r.FillSoft(Shape::Ellipse({0, 0}, 0.8f, 0.45f), Rgba{0, 0, 0, 0.35f}, r.PixelsPerUnit() * 0.15f);
            break;
        default: {  // glow: white at the heart, fading out through the look's colour (white unless tinted)
            Rgba edge = look.base;
            // The rim keeps its colour but has no opacity, so the glow fades to nothing at radius
            // 1 and the circle shows no edge.
            edge.a = 0;
            r.Fill(Shape::Circle({0, 0}, 1.0f), Paint::Radial({0, 0}, 1.0f, Rgba{1, 1, 1, 0.9f}, edge));
            break;
        }
    }
}

}  // namespace art
