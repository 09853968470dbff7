/*
 * Draws a tank in layers, each one covering part of the layer below: ground shadow, treads, hull,
 * turret, then the level badge. Paint sets up the view first, and the helpers rely on it: the
 * origin is the image centre, one unit is half the shorter side, and y grows upward, so the barrel
 * points to +y. Most shapes go through TankFill, which gives them the same ink line. The look's
 * variant picks the turret drawing, its base colour tints the hull, and its level picks the trim
 * and badge. LevelColor and Digit also work on their own, without a raster.
 */
#include "art/TankPainter.h"

#include <algorithm>
#include <array>

#include "art/Raster.h"

namespace art {

namespace {

constexpr Rgba kTankInk = Rgba::Hex(0x262A35);
// Line width in view units, not pixels, so outlines keep their proportion at every image size.
constexpr float kTankLine = 0.055f;
constexpr Rgba kSteel = Rgba::Hex(0x59606C);
constexpr Rgba kSteelLight = Rgba::Hex(0x9AA3B0);

void TankFill(Raster& r, const Shape& s, const Paint& p) { r.FillOutlined(s, p, kTankLine, kTankInk); }

// Gradient from a lighter upper left to a darker lower right. The top and bottom arguments are the
// heights where it starts and ends; pass others for shapes far from the centre, as Badge does, or
// they would show only a slice of the gradient.
Paint Lit(Rgba c, float top = 0.6f, float bottom = -0.6f) {
    return Paint::Linear({-0.3f, top}, c.Shade(0.25f), {0.3f, bottom}, c.Shade(-0.12f));
}

// Must run before Hull. The treads reach in to 0.5 while the hull is 0.58 wide on each side, so
// the hull covers their inner edges and leaves no gap.
void Treads(Raster& r) {
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? -0.82f : 0.5f, x1 = side < 0 ? -0.5f : 0.82f;
        TankFill(r, Shape::RoundRect({x0, -0.78f, x1, 0.66f}, 0.1f), Rgba::Hex(0x3A3F4A));
        for (int i = 0; i < 7; ++i) {
            // Seven links from -0.66 in steps of 0.2. The last starts at 0.54 and ends at 0.61,
            // still inside the tread, which ends at 0.66; an eighth would stick out.
            const float y = -0.66f + static_cast<float>(i) * 0.2f;
            r.Fill(Shape::RoundRect({x0 + 0.05f, y, x1 - 0.05f, y + 0.07f}, 0.02f), Rgba::Hex(0x6B7280));
        }
    }
}

void Hull(Raster& r, const SpriteLook& look) {
    const Rgba c = look.base;
    TankFill(r, Shape::RoundRect({-0.58f, -0.72f, 0.58f, 0.6f}, 0.2f), Lit(c, 0.6f, -0.7f));
    r.Fill(Shape::RoundRect({-0.46f, 0.32f, 0.46f, 0.5f}, 0.08f), c.Shade(0.3f));  // front plate
    r.Fill(Shape::RoundRect({-0.46f, -0.62f, 0.46f, -0.5f}, 0.05f), c.Shade(-0.25f)); // rear grille
    // Levels 0 and 1 keep the plain hull.
    if (look.level >= 2) {
        // A trim band in the level's colour: higher merges read brighter at a glance.
        const Rgba trim = TankPainter::LevelColor(look.level);
        // The second rectangle repeats the hull's own bounds and corner radius, so change both
        // together or the band will no longer follow the body.
        r.Fill(Shape::RoundRect({-0.58f, -0.44f, 0.58f, -0.34f}, 0.0f).Intersect(Shape::RoundRect({-0.58f, -0.72f, 0.58f, 0.6f}, 0.2f)),
               trim);
    }
}

// The width is half the real one: Barrel(0.13, 0.92) is 0.26 wide. By default the barrel starts at
// 0.05, deep enough to be hidden by a turret body that is drawn after it.
Shape Barrel(float width, float top, float bottom = 0.05f) { return Shape::RoundRect({-width, bottom, width, top}, width * 0.6f); }

// Here y is the front edge and the piece reaches 0.1 back from it. The width is again a half
// width, so it must exceed the barrel's to show as a collar.
void Muzzle(Raster& r, float width, float y) { TankFill(r, Shape::RoundRect({-width, y - 0.1f, width, y}, 0.03f), kSteel); }

// Order inside each case matters, since later fills hide earlier ones: guns that should come out
// from under the body are drawn before it, lenses and highlights after it. Tips stay below y = 1,
// the edge of a square image.
void Turret(Raster& r, const SpriteLook& look) {
    const Rgba c = look.base;
    const Rgba dark = c.Shade(-0.3f);
    switch (look.variant) {
        case 0:  // cannon: one thick gun
            TankFill(r, Barrel(0.13f, 0.92f), Lit(kSteelLight));
            Muzzle(r, 0.17f, 0.95f);
            TankFill(r, Shape::Circle({0, -0.02f}, 0.38f), Lit(dark.Shade(0.3f)));
            r.Fill(Shape::Circle({-0.1f, 0.06f}, 0.12f), Rgba{1, 1, 1, 0.3f});
            break;
        case 1: {  // bow: a crossbow with a loaded arrow
            TankFill(r, Shape::Circle({0, -0.05f}, 0.3f), Lit(Rgba::Hex(0x8A5A2E)));
            // The wide rectangle keeps only the part of the ring above y = 0.45, which leaves the
            // front arc as the bow.
            const Shape bow = Shape::Ring({0, 0.1f}, 0.62f, 0.1f).Intersect(Shape::RoundRect({-1, 0.45f, 1, 1}, 0));
            // The outline is made by hand: the bow grown by the line width is filled with ink,
            // then the bow itself goes on top and leaves a rim.
            r.Fill(bow.Offset(kTankLine), kTankInk);
            r.Fill(bow, Rgba::Hex(0x6B3F1D));
            // The string's ends meet the arc. At y = 0.48, which is 0.38 above the ring's centre,
            // a circle of radius 0.62 is about 0.49 wide on each side.
            r.Fill(Shape::Capsule({-0.5f, 0.48f}, {0.5f, 0.48f}, 0.015f), Rgba::Hex(0xF4F1EA));
            TankFill(r, Shape::Capsule({0, 0.0f}, {0, 0.8f}, 0.04f), Rgba::Hex(0xD9C39A));
            TankFill(r, Shape::Polygon({{-0.11f, 0.78f}, {0.11f, 0.78f}, {0, 0.98f}}), kSteelLight);
            break;
        }
        case 2:  // ice: a crystal spike on a hexagon
            TankFill(r, Shape::Polygon({{-0.1f, 0.2f}, {0, 0.97f}, {0.1f, 0.2f}}, 0.03f), Rgba::Hex(0xDFF6FF));
            TankFill(r, Shape::Star({0, -0.02f}, 6, 0.38f, 0.38f, 90, 0.02f), Lit(Rgba::Hex(0xBFEAFF)));
            r.Fill(Shape::Star({0, -0.02f}, 6, 0.2f, 0.2f, 90), Rgba::Hex(0x7FD3F7));
            break;
        case 3:  // multi: four launch tubes
            TankFill(r, Shape::RoundRect({-0.36f, -0.32f, 0.36f, 0.36f}, 0.1f), Lit(dark.Shade(0.25f)));
            for (float x : {-0.16f, 0.16f})
                for (float y : {-0.1f, 0.18f}) {
                    TankFill(r, Shape::Circle({x, y}, 0.1f), kSteel);
                    r.Fill(Shape::Circle({x, y}, 0.05f), Rgba::Hex(0xFF6A3D));
                }
            // Drawn last, so it starts at 0.34, just inside the box edge at 0.36. The default
            // start would run it across the tubes.
            TankFill(r, Barrel(0.07f, 0.72f, 0.34f), Lit(kSteelLight));
            break;
        case 4:  // poison: a bubbling flask
            TankFill(r, Shape::Circle({0, -0.05f}, 0.32f), Lit(dark.Shade(0.3f)));
            TankFill(r, Shape::RoundRect({-0.08f, 0.35f, 0.08f, 0.9f}, 0.04f), Rgba::Hex(0xDDE6E0));
            // Covers the neck from 0.18 to 0.66, so only its upper end stays visible above the
            // flask.
            TankFill(r, Shape::Circle({0, 0.42f}, 0.24f), Rgba::Hex(0x8DE15A));
            r.Fill(Shape::Circle({-0.07f, 0.48f}, 0.06f).Union(Shape::Circle({0.08f, 0.36f}, 0.04f)), Rgba{1, 1, 1, 0.6f});
            break;
        case 5:  // shield: a dome behind a big plate
            TankFill(r, Shape::Circle({0, -0.1f}, 0.36f), Lit(dark.Shade(0.35f)));
            TankFill(r, Shape::Polygon({{-0.48f, 0.72f}, {0.48f, 0.72f}, {0.44f, 0.3f}, {0, 0.08f}, {-0.44f, 0.3f}}, 0.04f),
                 Lit(Rgba::Hex(0xD9E3F0)));
            r.Fill(Shape::Star({0, 0.44f}, 5, 0.16f, 0.07f), c);
            break;
        case 6:  // satellite: a dish and an antenna
            TankFill(r, Shape::Circle({0, -0.1f}, 0.26f), Lit(dark.Shade(0.2f)));
            TankFill(r, Shape::Capsule({0, 0.1f}, {0, 0.9f}, 0.035f), kSteelLight);
            // Hides the middle of the mast, which then seems to rise from behind the dish.
            TankFill(r, Shape::Ellipse({0, 0.42f}, 0.46f, 0.2f), Lit(Rgba::Hex(0xF4F6F8)));
            r.Fill(Shape::Ellipse({0, 0.45f}, 0.3f, 0.1f), Rgba::Hex(0xC9D1DB));
            TankFill(r, Shape::Circle({0, 0.92f}, 0.08f), Rgba::Hex(0xFFE066));
            break;
        case 7:  // rocket: twin rockets
            TankFill(r, Shape::RoundRect({-0.36f, -0.3f, 0.36f, 0.3f}, 0.12f), Lit(dark.Shade(0.25f)));
            for (float x : {-0.18f, 0.18f}) {
                TankFill(r, Shape::RoundRect({x - 0.09f, 0.0f, x + 0.09f, 0.78f}, 0.06f), Rgba::Hex(0xF4F1EA));
                TankFill(r, Shape::Polygon({{x - 0.09f, 0.76f}, {x + 0.09f, 0.76f}, {x, 0.97f}}), Rgba::Hex(0xF0524A));
            }
            break;
        case 8:  // mine: a flat launcher with hazard stripes
            TankFill(r, Shape::RoundRect({-0.2f, 0.1f, 0.2f, 0.6f}, 0.08f), Lit(kSteel));
            TankFill(r, Shape::Circle({0, -0.05f}, 0.36f), Rgba::Hex(0xFFC83A));
            // The angles are 45, 90, 135 and 180 degrees. Each bar passes through the centre, so
            // four bars give eight spokes. They are clipped to radius 0.34 inside the 0.36 disc to
            // keep a yellow rim, and the hub drawn next covers the crossing.
            for (int i = 0; i < 4; ++i)
                r.Fill(Shape::RoundRect({-0.05f, -0.36f, 0.05f, 0.36f}, 0).Rotated({0, -0.05f}, 45.0f + 90.0f * static_cast<float>(i) / 2.0f)
                           .Intersect(Shape::Circle({0, -0.05f}, 0.34f)),
                       kTankInk);
            TankFill(r, Shape::Circle({0, -0.05f}, 0.16f), Lit(kSteel));
            break;
        case 9:  // bolt: a coil topped by a glowing orb
            TankFill(r, Shape::Circle({0, -0.1f}, 0.3f), Lit(dark.Shade(0.2f)));
            for (int i = 0; i < 3; ++i) {
                // Each turn sits 0.16 higher and is 0.05 narrower on each side: half widths 0.26,
                // 0.21 and 0.16, which gives the coil its taper.
                const float y = 0.18f + static_cast<float>(i) * 0.16f, w = 0.26f - static_cast<float>(i) * 0.05f;
                TankFill(r, Shape::RoundRect({-w, y, w, y + 0.08f}, 0.04f), Rgba::Hex(0xD38B57));
            }
            // The softness is given in pixels while shapes are in view units, hence the
            // conversion; a fixed number would make the glow shrink relative to larger images.
            r.FillSoft(Shape::Circle({0, 0.78f}, 0.16f), Rgba::Hex(0xFFF3A0, 0.7f), r.PixelsPerUnit() * 0.08f);
            TankFill(r, Shape::Circle({0, 0.78f}, 0.12f), Rgba::Hex(0xFFF6C8));
            break;
        case 10: {  // wind: a three-bladed fan in a guard ring
            TankFill(r, Shape::Circle({0, 0.12f}, 0.44f), Rgba::Hex(0xE8FFF8));
            // One upright blade is turned about the hub at (0, 0.12), not about the origin, to 20,
            // 140 and 260 degrees. A thinner ink line keeps the small blades from looking heavy.
            for (int i = 0; i < 3; ++i)
                r.FillOutlined(Shape::Ellipse({0, 0.32f}, 0.1f, 0.2f).Rotated({0, 0.12f}, 120.0f * static_cast<float>(i) + 20.0f), c.Shade(-0.1f),
                               kTankLine * 0.7f, kTankInk);
            TankFill(r, Shape::Circle({0, 0.12f}, 0.09f), kSteel);
            break;
        }
        case 11:  // wood: a leafy crown around a log barrel
            TankFill(r, Barrel(0.1f, 0.85f), Rgba::Hex(0x8D5A3A));
            // The circles are joined before filling so that one outline runs around the whole
            // crown, with no ink lines where they overlap.
            TankFill(r, Shape::Circle({-0.18f, -0.05f}, 0.22f).Union(Shape::Circle({0.18f, -0.05f}, 0.22f)).Union(Shape::Circle({0, 0.14f}, 0.24f)),
                 Lit(Rgba::Hex(0x6CCB4A)));
            r.Fill(Shape::Ellipse({-0.1f, 0.2f}, 0.08f, 0.04f), Rgba{1, 1, 1, 0.35f});
            break;
        case 12:  // laser: a long thin emitter with a lens
            TankFill(r, Barrel(0.06f, 0.9f), Lit(kSteelLight));
            r.FillSoft(Shape::Circle({0, 0.92f}, 0.12f), Rgba::Hex(0xFF6AC8, 0.8f), r.PixelsPerUnit() * 0.06f);
            TankFill(r, Shape::Star({0, -0.02f}, 6, 0.34f, 0.34f, 0, 0.02f), Lit(Rgba::Hex(0x4A3A5A)));
            TankFill(r, Shape::Circle({0, -0.02f}, 0.16f), Rgba::Hex(0xFF6AC8));
            r.Fill(Shape::Circle({-0.05f, 0.03f}, 0.05f), Rgba{1, 1, 1, 0.7f});
            break;
        // Takes kind 13, the last one, and also any variant outside the table, so a turret is
        // always drawn.
        default:  // dual: two guns side by side
            for (float x : {-0.13f, 0.13f}) {
                TankFill(r, Shape::RoundRect({x - 0.07f, 0.05f, x + 0.07f, 0.88f}, 0.04f), Lit(kSteelLight));
                TankFill(r, Shape::RoundRect({x - 0.09f, 0.8f, x + 0.09f, 0.92f}, 0.02f), kSteel);
            }
            TankFill(r, Shape::RoundRect({-0.36f, -0.3f, 0.36f, 0.26f}, 0.14f), Lit(dark.Shade(0.3f)));
            break;
    }
}

// Sits over the lower right corner of the hull. The colour stops at level 8 and the digit at 9, so
// a level of 12 would show a 9 in the colour of level 8.
void Badge(Raster& r, int level) {
    const Pt c{0.6f, -0.62f};
    const Rgba color = TankPainter::LevelColor(level);
    r.FillOutlined(Shape::Circle(c, 0.27f), Lit(color, 0.3f, -0.9f), kTankLine, kTankInk);
    const Shape digit = TankPainter::Digit(level, {c.x - 0.1f, c.y - 0.15f, c.x + 0.1f, c.y + 0.15f}, 0.045f);
    // A slightly larger dark copy under the white digit keeps it readable on pale badge colours.
    r.Fill(digit.Offset(0.03f), Rgba{0, 0, 0, 0.35f});
    r.Fill(digit, Rgba::Hex(0xFFFFFF));
}

}  // namespace

Rgba TankPainter::LevelColor(int level) {
    static constexpr std::array<std::uint32_t, 8> colors{0x9AA3B0, 0x5DC95A, 0x3FA7F5, 0x9B6BE8, 0xFF9A3C, 0xF0524A, 0xFFC21A, 0xFF4FD8};
    // Clamping comes before the subtraction, so level 0 or a negative one gives the first colour
    // and never a huge unsigned index.
    return Rgba::Hex(colors[static_cast<std::size_t>(std::clamp(level, 1, 8) - 1)]);
}

// Builds the digit as a single shape, so the caller can grow it or fill it with a translucent
// colour without darker spots where strokes meet. The strokes' centre lines lie on the box edges,
// so their thickness reaches past the box; leave room for it.
Shape TankPainter::Digit(int digit, Box b, float w) {
    // Seven strokes: top, upper right, lower right, bottom, lower left, upper left, middle.
    static constexpr std::array<std::uint8_t, 10> segments{0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float xm = (b.x0 + b.x1) * 0.5f, ym = (b.y0 + b.y1) * 0.5f;
    const Pt tl{b.x0, b.y1}, tr{b.x1, b.y1}, ml{b.x0, ym}, mr{b.x1, ym}, bl{b.x0, b.y0}, br{b.x1, b.y0};
    // Bit i of a mask switches on stroke i, so this order and the masks must change together.
    const std::array<std::pair<Pt, Pt>, 7> strokes{{{tl, tr}, {tr, mr}, {mr, br}, {bl, br}, {ml, bl}, {tl, ml}, {ml, mr}}};
    const std::uint8_t mask = segments[static_cast<std::size_t>(std::clamp(digit, 0, 9))];
    Shape out;
    for (std::size_t i = 0; i < 7; ++i)
        if (mask & (1u << i)) out = out.Union(Shape::Capsule(strokes[i].first, strokes[i].second, w));
    // The 1 gets its own drawing, centred in the box instead of pushed to its right side. In the
    // badge's box of 0.2 by 0.3 the flag runs 0.08 left and 0.06 down from the top.
    if (digit == 1) out = Shape::Capsule({xm, b.y0}, {xm, b.y1}, w).Union(Shape::Capsule({xm, b.y1}, {xm - (b.x1 - b.x0) * 0.4f, b.y1 - (b.y1 - b.y0) * 0.2f}, w));
    return out;
}

void TankPainter::Paint(Raster& r, const SpriteLook& look) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f, true);
    // A separate turret uses the same view as the hull, so two images of equal size line up when
    // stacked. Neither separate part gets the silhouette colour or the badge.
    if (look.part == TankPart::Turret) {
        Turret(r, look);
        return;
    }
    r.FillSoft(Shape::Ellipse({0.04f, -0.84f}, 0.8f, 0.12f), Rgba{0, 0, 0, 0.25f}, side * 0.04f);
    Treads(r);
    Hull(r, look);
    if (look.part == TankPart::Hull) return;
    Turret(r, look);
    // Recolouring works on what is already painted, so it has to follow the last layer. It returns
    // before the badge, and a silhouette thus shows no level.
    if (look.silhouette) {
        r.Recolor(Rgba::Hex(0x3C414C, 0.85f));
        return;
    }
    if (look.level > 0) Badge(r, look.level);
}

}  // namespace art
