/*
 * Draws interface and currency icons out of filled and outlined shapes. Paint is the entry for a
 * whole icon: it sets the raster's view so the shorter side runs from -1 to 1 around the centre
 * with y up, then branches on the icon kind. Rich icons go to local helpers such as Coin or Crown
 * or are built in place, while plain ones get a coloured disc with a white Symbol on it. Symbol
 * fills what SymbolShape returns, which Paint also outlines directly for stars, heart and dice.
 * Later fills cover earlier ones, so their order matters.
 */
#include "art/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/Raster.h"
#include "art/SpriteLookTable.h"

namespace art {

namespace {

constexpr Rgba kIconInk = Rgba::Hex(0x2A2E3A);
// Outline width in view units for an icon that fills the view. The helpers multiply it by their
// own size, so a small gem in a pile gets a thinner outline than a single big one.
constexpr float kLine = 0.07f;
constexpr float kIconPi = 3.14159265f;

// White at 35% alpha lets the colour below show through, so it has to be painted after the part it
// shines on.
void Gloss(Raster& r, Pt c, float rx, float ry) { r.Fill(Shape::Ellipse(c, rx, ry), Rgba{1, 1, 1, 0.35f}); }

void Coin(Raster& r, Pt c, float rad) {
    const Rgba gold = Rgba::Hex(0xFFC83A);
    // The outline follows the radius: 0.07 * 0.86 * 1.2 is about 0.072 for the full gold icon, and
    // 0.042 for the 0.5 coin beside a gold pile.
    r.FillOutlined(Shape::Circle(c, rad), Paint::Linear({c.x, c.y + rad}, gold.Shade(0.3f), {c.x, c.y - rad}, gold.Shade(-0.15f)),
                   kLine * rad * 1.2f, kIconInk);
    r.Fill(Shape::Ring(c, rad * 0.72f, rad * 0.08f), Rgba::Hex(0xD9951C));
    r.Fill(Shape::Star(c, 5, rad * 0.45f, rad * 0.2f, 90, rad * 0.02f), Rgba::Hex(0xFFF0A8));
    Gloss(r, {c.x - rad * 0.35f, c.y + rad * 0.45f}, rad * 0.28f, rad * 0.14f);
}

void GemShape(Raster& r, Pt c, float s, Rgba color) {
    // The girdle, the widest line of the stone, lies at 0.3 * s above the centre. The facets below
    // reuse its corners and the bottom tip, so moving one of these points means moving it in each
    // polygon that shares it.
    const Shape outer = Shape::Polygon({{c.x - s * 0.9f, c.y + s * 0.3f}, {c.x - s * 0.5f, c.y + s * 0.75f},
                                        {c.x + s * 0.5f, c.y + s * 0.75f}, {c.x + s * 0.9f, c.y + s * 0.3f}, {c.x, c.y - s * 0.9f}},
                                       s * 0.04f);
    r.FillOutlined(outer, color, kLine * s * 1.1f, kIconInk);
    // The facets are plain fills laid over the outlined stone. The dark triangle covers the whole
    // lower part first, then the narrower light one covers its middle, which leaves dark flanks on
    // both sides. Swapping the two would hide the light facet.
    r.Fill(Shape::Polygon({{c.x - s * 0.9f, c.y + s * 0.3f}, {c.x + s * 0.9f, c.y + s * 0.3f}, {c.x, c.y - s * 0.9f}}),
           color.Shade(-0.2f));
    r.Fill(Shape::Polygon({{c.x - s * 0.4f, c.y + s * 0.3f}, {c.x + s * 0.4f, c.y + s * 0.3f}, {c.x, c.y - s * 0.9f}}),
           color.Shade(0.1f));
    r.Fill(Shape::Polygon({{c.x - s * 0.5f, c.y + s * 0.75f}, {c.x - s * 0.2f, c.y + s * 0.75f}, {c.x - s * 0.4f, c.y + s * 0.3f},
                           {c.x - s * 0.75f, c.y + s * 0.3f}}),
           Rgba{1, 1, 1, 0.45f});
}

Shape PuzzlePiece(Pt c, float s) {
    // The box reaches 0.62 to the left and bottom but 0.55 to the right and top, which leaves room
    // for the knobs on those two sides. Its middle is therefore at (-0.62 + 0.55) / 2 = -0.035,
    // and the knobs and the socket sit at -0.03 to match.
    Shape body = Shape::RoundRect({c.x - s * 0.62f, c.y - s * 0.62f, c.x + s * 0.55f, c.y + s * 0.55f}, s * 0.12f);
    body = body.Union(Shape::Circle({c.x - 0.03f * s, c.y + s * 0.66f}, s * 0.22f));
    body = body.Union(Shape::Circle({c.x + s * 0.68f, c.y - 0.03f * s}, s * 0.22f));
    // The socket on the left edge is a bite of radius 0.2, slightly smaller than the 0.22 knobs.
    // Being cut out of the shape, it shows whatever lies behind the piece and gets an outline of
    // its own.
    return body.Subtract(Shape::Circle({c.x - s * 0.62f, c.y - 0.03f * s}, s * 0.2f));
}

void Crown(Raster& r, Pt c, float s, Rgba metal) {
    // Seven corners: two at the base, then outer tip, valley, middle tip, valley and outer tip.
    // The sides lean outwards from 0.85 at the base to 0.95 at the tips, so the 0.85 wide band
    // painted next stays within the body.
    const Shape crown = Shape::Polygon({{c.x - s * 0.85f, c.y - s * 0.55f}, {c.x - s * 0.95f, c.y + s * 0.45f},
                                        {c.x - s * 0.45f, c.y + s * 0.05f}, {c.x, c.y + s * 0.7f},
                                        {c.x + s * 0.45f, c.y + s * 0.05f}, {c.x + s * 0.95f, c.y + s * 0.45f},
                                        {c.x + s * 0.85f, c.y - s * 0.55f}},
                                       s * 0.04f);
    r.FillOutlined(crown, Paint::Linear({c.x, c.y + s}, metal.Shade(0.3f), {c.x, c.y - s}, metal.Shade(-0.2f)), kLine * s, kIconInk);
    r.Fill(Shape::RoundRect({c.x - s * 0.85f, c.y - s * 0.55f, c.x + s * 0.85f, c.y - s * 0.32f}, s * 0.04f), metal.Shade(-0.25f));
    // The balls cap the three tips: the outer tips end at 0.45 and carry balls at 0.5, the middle
    // one ends at 0.7 and carries its ball at 0.74. Comparing x with 0 exactly is fine because x
    // comes straight from the literals in the list.
    for (float x : {-0.95f, 0.0f, 0.95f}) r.FillOutlined(Shape::Circle({c.x + x * s, c.y + (x == 0 ? 0.74f : 0.5f) * s}, s * 0.12f), metal.Shade(0.2f), kLine * s * 0.7f, kIconInk);
    r.Fill(Shape::Circle({c.x, c.y - s * 0.1f}, s * 0.14f), Rgba::Hex(0xFF3D5A));
}

void FuelCan(Raster& r, Pt c, float s) {
    const Rgba red = Rgba::Hex(0xFF7A2E);
    // The upper left corner is cut off between (-0.7, 0.45) and (-0.35, 0.8). The yellow cap
    // painted further down sits over this slanted edge.
    const Shape can = Shape::Polygon({{c.x - s * 0.7f, c.y - s * 0.85f}, {c.x - s * 0.7f, c.y + s * 0.45f}, {c.x - s * 0.35f, c.y + s * 0.8f},
                                      {c.x + s * 0.7f, c.y + s * 0.8f}, {c.x + s * 0.7f, c.y - s * 0.85f}},
                                     s * 0.08f);
    r.FillOutlined(can, Paint::Linear({c.x - s, c.y}, red.Shade(0.2f), {c.x + s, c.y}, red.Shade(-0.15f)), kLine * s * 1.1f, kIconInk);
    // The handle is a rounded bar with a smaller one subtracted. Because the hole is part of the
    // shape, the can's colour shows through it and the outline runs around its inside too.
    r.FillOutlined(Shape::RoundRect({c.x - s * 0.05f, c.y + s * 0.55f, c.x + s * 0.5f, c.y + s * 0.75f}, s * 0.08f)
                       .Subtract(Shape::RoundRect({c.x + s * 0.07f, c.y + s * 0.6f, c.x + s * 0.38f, c.y + s * 0.7f}, s * 0.03f)),
                   red.Shade(-0.3f), kLine * s * 0.5f, kIconInk);
    r.FillOutlined(Shape::RoundRect({c.x - s * 0.78f, c.y + s * 0.5f, c.x - s * 0.48f, c.y + s * 0.95f}, s * 0.06f), Rgba::Hex(0xFFD23F),
                   kLine * s * 0.6f, kIconInk);
    // A drop on the side.
    const Shape drop = Shape::Circle({c.x, c.y - s * 0.25f}, s * 0.26f)
                           .Union(Shape::Polygon({{c.x - s * 0.22f, c.y - s * 0.13f}, {c.x, c.y + s * 0.3f}, {c.x + s * 0.22f, c.y - s * 0.13f}}));
    // Circle and triangle join without a step: at the triangle's base, 0.12 above the circle's
    // centre, the circle is sqrt(0.26^2 - 0.12^2) = 0.23 wide to each side, just beyond the
    // triangle's corners at 0.22.
    r.Fill(drop, Rgba::Hex(0xFFF2D0));
}

void Chest(Raster& r, Pt c, float s, Rgba gem) {
    const Rgba wood = Rgba::Hex(0xB5713A);
    r.FillOutlined(Shape::RoundRect({c.x - s * 0.9f, c.y - s * 0.75f, c.x + s * 0.9f, c.y + s * 0.15f}, s * 0.08f), wood, kLine * s, kIconInk);
    // The lid starts at 0.1 while the box ends at 0.15, so the two overlap by 0.05 and no gap can
    // open between them.
    r.FillOutlined(Shape::RoundRect({c.x - s * 0.9f, c.y + s * 0.1f, c.x + s * 0.9f, c.y + s * 0.7f}, s * 0.35f), wood.Shade(0.15f),
                   kLine * s, kIconInk);
    // The straps come after box and lid because they run over both, from the bottom at -0.75 to
    // the top at 0.7. The lock plate follows them and covers the seam in the middle.
    for (float x : {-0.55f, 0.55f})
        r.Fill(Shape::RoundRect({c.x + (x - 0.1f) * s, c.y - s * 0.75f, c.x + (x + 0.1f) * s, c.y + s * 0.7f}, s * 0.03f),
               Rgba::Hex(0xFFC83A));
    r.FillOutlined(Shape::RoundRect({c.x - s * 0.2f, c.y - s * 0.2f, c.x + s * 0.2f, c.y + s * 0.3f}, s * 0.06f), Rgba::Hex(0xFFC83A),
                   kLine * s * 0.7f, kIconInk);
    r.Fill(Shape::Circle({c.x, c.y + s * 0.05f}, s * 0.1f), gem);
}

// A ring cut open by an angular gap, for refresh arrows, the question mark and sound waves.
Shape Arc(Pt c, float rad, float width, float fromDeg, float toDeg) {
    // Angles are in degrees, counterclockwise from the right, with toDeg above fromDeg. They are
    // turned into a middle direction and a half opening: 20 to 320 gives a middle of 170 and a
    // half of 150, leaving a 60 degree gap centred on -10.
    const float a0 = fromDeg * kIconPi / 180.0f, a1 = toDeg * kIconPi / 180.0f;
    const float mid = (a0 + a1) * 0.5f, half = (a1 - a0) * 0.5f;
    const Shape ring = Shape::Ring(c, rad, width);
    // The ring's bounds still hold, since the cut can only raise the ring's distance and never
    // adds area. The captures are copies because the returned shape goes on calling this function
    // after Arc has ended.
    return Shape(ring.Bounds(), [ring, c, mid, half, width](float x, float y) {
        // atan2 yields -180 to 180 degrees, so after subtracting the middle the angle can fall
        // outside that range. With a middle of 170, a point at -170 gives -340, which the loops
        // bring back to 20, inside the arc. Without the wrap, part of the arc would vanish.
        float a = std::atan2(y - c.y, x - c.x) - mid;
        while (a > kIconPi) a -= 2 * kIconPi;
        while (a < -kIconPi) a += 2 * kIconPi;
        const float d = ring.Distance(x, y);
        if (std::abs(a) <= half) return d;
        // Outside the opening, the angle past the end times the radius gives the length along the
        // circle. Taking off half a width lets the stroke run that far beyond its end angle. The
        // max intersects this with the ring, so the end stays within the ring's width.
        return std::max(d, (std::abs(a) - half) * std::hypot(x - c.x, y - c.y) - width * 0.5f);
    });
}

}  // namespace

// Builds each symbol around `c` from strokes and solids scaled by `s`. Kinds with no flat form
// return an empty Shape, so a caller passing an arbitrary icon must test Valid() first, as Symbol
// does. The outlines stay roughly within `s` of the centre, and changes here also reach the stars,
// heart and dice that Paint outlines itself.
Shape IconPainter::SymbolShape(IconKind icon, Pt c, float s) {
    const float w = s * 0.22f;  // stroke width
    switch (icon) {
        case IconKind::Close:
            return Shape::Capsule({c.x - s * 0.6f, c.y - s * 0.6f}, {c.x + s * 0.6f, c.y + s * 0.6f}, w)
                .Union(Shape::Capsule({c.x - s * 0.6f, c.y + s * 0.6f}, {c.x + s * 0.6f, c.y - s * 0.6f}, w));
        case IconKind::Check:
            // The two strokes share the point (-0.2, -0.5), which closes the corner of the tick.
            // Moving it in one capsule alone would break the symbol apart.
            return Shape::Capsule({c.x - s * 0.7f, c.y}, {c.x - s * 0.2f, c.y - s * 0.5f}, w)
                .Union(Shape::Capsule({c.x - s * 0.2f, c.y - s * 0.5f}, {c.x + s * 0.7f, c.y + s * 0.55f}, w));
        case IconKind::Plus:
            return Shape::Capsule({c.x - s * 0.65f, c.y}, {c.x + s * 0.65f, c.y}, w)
                .Union(Shape::Capsule({c.x, c.y - s * 0.65f}, {c.x, c.y + s * 0.65f}, w));
        case IconKind::Minus:
            return Shape::Capsule({c.x - s * 0.65f, c.y}, {c.x + s * 0.65f, c.y}, w);
        case IconKind::ArrowLeft:
        case IconKind::ArrowRight:
        case IconKind::ArrowUp:
        case IconKind::ArrowDown: {
            // The chevron below is modelled pointing right, with its tip at (0.35, 0), and turned
            // counterclockwise about the centre. At 90 degrees the tip lands at (0, 0.35), which
            // is up.
            const float rot = icon == IconKind::ArrowRight ? 0 : icon == IconKind::ArrowUp ? 90 : icon == IconKind::ArrowLeft ? 180 : 270;
            return Shape::Capsule({c.x - s * 0.25f, c.y + s * 0.6f}, {c.x + s * 0.35f, c.y}, w)
                .Union(Shape::Capsule({c.x + s * 0.35f, c.y}, {c.x - s * 0.25f, c.y - s * 0.6f}, w))
                .Rotated(c, rot);
        }
        case IconKind::Pause:
            return Shape::RoundRect({c.x - s * 0.5f, c.y - s * 0.6f, c.x - s * 0.15f, c.y + s * 0.6f}, s * 0.08f)
                .Union(Shape::RoundRect({c.x + s * 0.15f, c.y - s * 0.6f, c.x + s * 0.5f, c.y + s * 0.6f}, s * 0.08f));
        case IconKind::Play:
            return Shape::Polygon({{c.x - s * 0.45f, c.y - s * 0.65f}, {c.x - s * 0.45f, c.y + s * 0.65f}, {c.x + s * 0.65f, c.y}}, s * 0.06f);
        case IconKind::Speed:
            return Shape::Polygon({{c.x - s * 0.8f, c.y - s * 0.55f}, {c.x - s * 0.8f, c.y + s * 0.55f}, {c.x - s * 0.05f, c.y}}, s * 0.05f)
                .Union(Shape::Polygon({{c.x, c.y - s * 0.55f}, {c.x, c.y + s * 0.55f}, {c.x + s * 0.75f, c.y}}, s * 0.05f));
        case IconKind::Info:
            return Shape::Circle({c.x, c.y + s * 0.5f}, w * 0.8f)
                .Union(Shape::RoundRect({c.x - w * 0.7f, c.y - s * 0.6f, c.x + w * 0.7f, c.y + s * 0.2f}, w * 0.3f));
        case IconKind::Exclaim:
            return Shape::Circle({c.x, c.y - s * 0.55f}, w * 0.85f)
                .Union(Shape::Capsule({c.x, c.y - s * 0.15f}, {c.x, c.y + s * 0.6f}, w * 0.8f));
        case IconKind::Question:
            // The hook runs from -90 through 0 to 180 degrees, which leaves the lower left quarter
            // open. It ends at the bottom of its circle, at 0.28 - 0.33 = -0.05, exactly where the
            // short stem begins.
            return Arc({c.x, c.y + s * 0.28f}, s * 0.33f, w * 1.4f, -90, 180)
                .Union(Shape::Capsule({c.x, c.y - s * 0.05f}, {c.x, c.y - s * 0.2f}, w * 0.7f))
                .Union(Shape::Circle({c.x, c.y - s * 0.6f}, w * 0.8f));
        case IconKind::Refresh:
        case IconKind::Recycle:
            // The arrowhead sits at the arc's 20 degree end and points down into the gap, so the
            // arrow reads as turning clockwise.
            return Arc(c, s * 0.55f, w * 1.2f, 20, 320)
                .Union(Shape::Polygon({{c.x + s * 0.3f, c.y + s * 0.25f}, {c.x + s * 0.85f, c.y + s * 0.3f}, {c.x + s * 0.65f, c.y - s * 0.2f}}));
        case IconKind::Heart:
            // The triangle's upper corners lie on the circles' edges: at y = 0.05 a circle reaches
            // 0.33 + sqrt(0.38^2 - 0.15^2) = 0.68. That keeps the sides smooth, so the radius, the
            // centres and these corners have to change together.
            return Shape::Circle({c.x - s * 0.33f, c.y + s * 0.2f}, s * 0.38f)
                .Union(Shape::Circle({c.x + s * 0.33f, c.y + s * 0.2f}, s * 0.38f))
                .Union(Shape::Polygon({{c.x - s * 0.68f, c.y + s * 0.05f}, {c.x + s * 0.68f, c.y + s * 0.05f}, {c.x, c.y - s * 0.72f}}, s * 0.04f));
        case IconKind::Star:
        // Both kinds share one outline. What sets a filled star apart from an empty one is the
        // colour the caller chooses.
        case IconKind::StarEmpty:
            return Shape::Star(c, 5, s * 0.9f, s * 0.42f, 90, s * 0.04f);
        case IconKind::Home:
            // The door is subtracted last so that it cuts the finished union of roof and walls. It
            // reaches down to -0.75, past the wall's bottom at -0.7, which opens the doorway at
            // the ground instead of leaving a thin sill.
            return Shape::Polygon({{c.x - s * 0.85f, c.y + s * 0.05f}, {c.x, c.y + s * 0.8f}, {c.x + s * 0.85f, c.y + s * 0.05f}}, s * 0.05f)
                .Union(Shape::RoundRect({c.x - s * 0.55f, c.y - s * 0.7f, c.x + s * 0.55f, c.y + s * 0.1f}, s * 0.05f))
                .Subtract(Shape::RoundRect({c.x - s * 0.16f, c.y - s * 0.75f, c.x + s * 0.16f, c.y - s * 0.2f}, s * 0.04f));
        case IconKind::Sound:
        case IconKind::SoundOff: {
            Shape sp = Shape::RoundRect({c.x - s * 0.75f, c.y - s * 0.25f, c.x - s * 0.4f, c.y + s * 0.25f}, s * 0.05f)
                           .Union(Shape::Polygon({{c.x - s * 0.5f, c.y - s * 0.25f}, {c.x - s * 0.5f, c.y + s * 0.25f},
                                                  {c.x - s * 0.05f, c.y + s * 0.6f}, {c.x - s * 0.05f, c.y - s * 0.6f}}));
            // Both kinds start from the same speaker. Sound adds two waves, arcs of 100 degrees
            // around one shared centre with radii 0.4 and 0.72. SoundOff puts a small cross in
            // their place.
            if (icon == IconKind::Sound)
                return sp.Union(Arc({c.x - s * 0.1f, c.y}, s * 0.4f, w * 0.8f, -50, 50))
                    .Union(Arc({c.x - s * 0.1f, c.y}, s * 0.72f, w * 0.8f, -50, 50));
            return sp.Union(Shape::Capsule({c.x + s * 0.25f, c.y - s * 0.3f}, {c.x + s * 0.8f, c.y + s * 0.3f}, w * 0.7f))
                .Union(Shape::Capsule({c.x + s * 0.25f, c.y + s * 0.3f}, {c.x + s * 0.8f, c.y - s * 0.3f}, w * 0.7f));
        }
        case IconKind::Music:
            // The right note is the left one moved up by 0.15: heads at -0.5 and -0.35, stem tops
            // at 0.65 and 0.8. The beam climbs by the same 0.15, so both stems keep a length of
            // 1.15.
            return Shape::Ellipse({c.x - s * 0.35f, c.y - s * 0.5f}, s * 0.28f, s * 0.22f)
                .Union(Shape::Ellipse({c.x + s * 0.45f, c.y - s * 0.35f}, s * 0.28f, s * 0.22f))
                .Union(Shape::RoundRect({c.x - s * 0.17f, c.y - s * 0.5f, c.x - s * 0.05f, c.y + s * 0.65f}, s * 0.03f))
                .Union(Shape::RoundRect({c.x + s * 0.63f, c.y - s * 0.35f, c.x + s * 0.75f, c.y + s * 0.8f}, s * 0.03f))
                .Union(Shape::Polygon({{c.x - s * 0.17f, c.y + s * 0.45f}, {c.x - s * 0.17f, c.y + s * 0.7f},
                                       {c.x + s * 0.75f, c.y + s * 0.85f}, {c.x + s * 0.75f, c.y + s * 0.6f}}));
        case IconKind::Swords:
            // Two crossed blades, then a short guard for each. The left guard's middle is (-0.55,
            // -0.55), on its blade's diagonal, and it runs at a right angle to it.
            return Shape::Capsule({c.x - s * 0.7f, c.y - s * 0.7f}, {c.x + s * 0.6f, c.y + s * 0.6f}, w * 0.7f)
                .Union(Shape::Capsule({c.x + s * 0.7f, c.y - s * 0.7f}, {c.x - s * 0.6f, c.y + s * 0.6f}, w * 0.7f))
                .Union(Shape::Capsule({c.x - s * 0.75f, c.y - s * 0.35f}, {c.x - s * 0.35f, c.y - s * 0.75f}, w * 0.7f))
                .Union(Shape::Capsule({c.x + s * 0.75f, c.y - s * 0.35f}, {c.x + s * 0.35f, c.y - s * 0.75f}, w * 0.7f));
        case IconKind::Dice:
            // The pips are holes, so a flat die shows the background through them.
            return Shape::RoundRect({c.x - s * 0.7f, c.y - s * 0.7f, c.x + s * 0.7f, c.y + s * 0.7f}, s * 0.2f)
                .Subtract(Shape::Circle({c.x - s * 0.35f, c.y + s * 0.35f}, s * 0.13f))
                .Subtract(Shape::Circle(c, s * 0.13f))
                .Subtract(Shape::Circle({c.x + s * 0.35f, c.y - s * 0.35f}, s * 0.13f));
        default:
            return {};
    }
}

// Draws in whatever view is set and leaves it unchanged, which lets Paint place a symbol inside a
// larger icon. An icon without a flat shape draws nothing.
void IconPainter::Symbol(Raster& r, IconKind icon, Pt centre, float size, Rgba color) {
    const Shape s = SymbolShape(icon, centre, size);
    if (!s.Valid()) return;
    // The dark copy is the same shape grown by 0.09 of the size, not moved, so it forms an even
    // rim on all sides. Its alpha is multiplied by the symbol's, which makes a half transparent
    // symbol fade together with its rim.
    r.Fill(s.Offset(size * 0.09f), Rgba{0, 0, 0, 0.25f * color.a});
    r.Fill(s, color);
}

void IconPainter::Paint(Raster& r, const SpriteLook& look) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    // One unit is half the shorter side. On a 128 x 64 raster that is 32 pixels, so y covers -1 to
    // 1 and x covers -2 to 2, with the icon centred and undistorted.
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f, true);
    const Pt c{0, 0};
    auto disc = [&](Rgba color) {
        // Paint here means the fill type although this method has the same name: in front of `::`
        // C++ looks up types and namespaces and skips functions. Without the `::` the name would
        // find the method.
        r.FillOutlined(Shape::Circle(c, 0.86f), Paint::Linear({0, 0.9f}, color.Shade(0.2f), {0, -0.9f}, color.Shade(-0.12f)), kLine, kIconInk);
    };
    switch (look.icon) {
        case IconKind::Gold: Coin(r, c, 0.86f); break;
        case IconKind::Gem: GemShape(r, c, 0.92f, Rgba::Hex(0xFF3D5A)); break;
        case IconKind::Fuel: FuelCan(r, c, 0.85f); break;
        case IconKind::Piece:
        case IconKind::ShadowPiece: {
            const bool shadow = look.icon == IconKind::ShadowPiece;
            // An unowned kind's piece is dimmed, not grey: its colour still tells whose it is.
            const Rgba color = shadow ? look.base.Shade(-0.45f) : look.base;
            // The piece is set a little to the lower left because its knobs stick out at the top
            // and right. The right knob then ends at -0.04 + 0.9 * 0.95 = 0.815, inside the view.
            r.FillOutlined(PuzzlePiece({-0.04f, -0.04f}, 0.95f), Paint::Linear({0, 0.8f}, color.Shade(0.2f), {0, -0.8f}, color.Shade(-0.15f)),
                           kLine, kIconInk);
            // A little turret marks it as a tank piece.
            const Rgba mark = shadow ? Rgba{1, 1, 1, 0.45f} : Rgba{1, 1, 1, 0.9f};
            r.Fill(Shape::Circle({-0.06f, -0.12f}, 0.22f).Union(Shape::Capsule({-0.06f, -0.05f}, {-0.06f, 0.32f}, 0.07f)), mark);
            break;
        }
        case IconKind::CrownGold: Crown(r, c, 0.85f, Rgba::Hex(0xFFC83A)); break;
        case IconKind::CrownSilver: Crown(r, c, 0.85f, Rgba::Hex(0xC9D1DB)); break;
        case IconKind::CrownCopper: Crown(r, c, 0.85f, Rgba::Hex(0xD38B57)); break;
        case IconKind::GemPile: {
            // The clamp makes any variant usable. One is a single large gem, two adds a gem behind
            // on the right, and three or four add another on the left. The front gem comes last so
            // that it overlaps the others.
            const int n = std::clamp(look.variant, 1, 4);
            if (n >= 3) GemShape(r, {-0.45f, -0.25f}, 0.45f, Rgba::Hex(0xFF3D5A));
            if (n >= 2) GemShape(r, {0.45f, -0.25f}, 0.45f, Rgba::Hex(0xFF3D5A));
            GemShape(r, {0, n >= 2 ? 0.15f : 0.0f}, n >= 2 ? 0.6f : 0.9f, Rgba::Hex(0xFF3D5A));
            break;
        }
        case IconKind::GoldPile: {
            const int n = std::clamp(look.variant, 1, 4);
            // The stack has one coin more than n: variant 1 gives two coins, at -0.6 and -0.38,
            // and variant 4 gives five, up to 0.28. Painting upwards makes each coin cover the
            // back edge of the one beneath it.
            for (int i = 0; i < n + 1; ++i) {
                const float y = -0.6f + static_cast<float>(i) * 0.22f;
                r.FillOutlined(Shape::Ellipse({-0.25f, y}, 0.5f, 0.2f), Rgba::Hex(0xFFC83A), kLine * 0.8f, kIconInk);
            }
            Coin(r, {0.35f, -0.1f}, 0.5f);
            break;
        }
        // A positive variant picks the lock's gem by tank colour, wrapping at 14, so 15 gives the
        // same colour as 1. Zero and negative values keep the red gem, which also keeps the
        // remainder from being negative.
        case IconKind::Box: Chest(r, c, 0.9f, look.variant > 0 ? SpriteLookTable::TankColor(look.variant % 14) : Rgba::Hex(0xFF3D5A)); break;
        case IconKind::Star:
        case IconKind::StarEmpty: {
            const Rgba color = look.icon == IconKind::Star ? Rgba::Hex(0xFFC83A) : Rgba::Hex(0x7A808C);
            r.FillOutlined(SymbolShape(look.icon, c, 0.95f), Paint::Linear({0, 0.9f}, color.Shade(0.3f), {0, -0.9f}, color.Shade(-0.1f)),
                           kLine, kIconInk);
            break;
        }
        case IconKind::Lock: {
            // The shackle is the ring's part above y = 0.2. Its outline is made by hand, as an ink
            // copy grown by kLine under the metal. The body comes afterwards and reaches up to
            // 0.22, hiding the cut ends.
            r.Fill(Shape::Ring({0, 0.25f}, 0.38f, 0.16f).Subtract(Shape::RoundRect({-1, -1, 1, 0.2f}, 0)).Offset(kLine), kIconInk);
            r.Fill(Shape::Ring({0, 0.25f}, 0.38f, 0.16f).Subtract(Shape::RoundRect({-1, -1, 1, 0.2f}, 0)), Rgba::Hex(0xB8C0CC));
            r.FillOutlined(Shape::RoundRect({-0.62f, -0.8f, 0.62f, 0.22f}, 0.14f), Rgba::Hex(0xFFC83A), kLine, kIconInk);
            r.Fill(Shape::Circle({0, -0.2f}, 0.12f).Union(Shape::Capsule({0, -0.25f}, {0, -0.5f}, 0.06f)), kIconInk);
            break;
        }
        case IconKind::Exp:
            disc(Rgba::Hex(0x4FA3FF));
            r.Fill(Shape::Star(c, 4, 0.6f, 0.2f, 90, 0.02f), Rgba::Hex(0xFFFFFF));
            break;
        case IconKind::Sp:
            disc(Rgba::Hex(0x34C3A0));
            r.Fill(Shape::Polygon({{0.12f, 0.62f}, {-0.32f, -0.05f}, {-0.02f, -0.05f}, {-0.14f, -0.62f}, {0.32f, 0.08f}, {0.02f, 0.08f}}, 0.02f),
                   Rgba::Hex(0xFFF6B0));
            break;
        case IconKind::Trophy: {
            const Rgba gold = Rgba::Hex(0xFFC83A);
            // Both handles are whole rings, inked first and filled second. The cup is painted over
            // their inner halves, so what remains visible looks like handles attached to its
            // sides.
            r.Fill(Shape::Ring({-0.55f, 0.35f}, 0.22f, 0.1f).Union(Shape::Ring({0.55f, 0.35f}, 0.22f, 0.1f)).Offset(kLine), kIconInk);
            r.Fill(Shape::Ring({-0.55f, 0.35f}, 0.22f, 0.1f).Union(Shape::Ring({0.55f, 0.35f}, 0.22f, 0.1f)), gold.Shade(-0.1f));
            r.FillOutlined(Shape::Polygon({{-0.55f, 0.75f}, {0.55f, 0.75f}, {0.4f, 0.0f}, {0, -0.25f}, {-0.4f, 0.0f}}, 0.06f), gold, kLine, kIconInk);
            r.FillOutlined(Shape::RoundRect({-0.1f, -0.6f, 0.1f, -0.2f}, 0.02f), gold.Shade(-0.15f), kLine, kIconInk);
            r.FillOutlined(Shape::RoundRect({-0.45f, -0.85f, 0.45f, -0.6f}, 0.06f), Rgba::Hex(0x8D5A3A), kLine, kIconInk);
            r.Fill(Shape::Star({0, 0.38f}, 5, 0.22f, 0.1f), Rgba::Hex(0xFFF4C0));
            break;
        }
        case IconKind::Gear: {
            Shape gear = Shape::Circle(c, 0.62f);
            // One tooth is built at the top and turned in steps of 45 degrees. It starts at 0.45,
            // well inside the 0.62 wheel, so teeth and wheel merge into one outline. The hub hole
            // is cut from the finished union.
            for (int i = 0; i < 8; ++i)
                gear = gear.Union(Shape::RoundRect({-0.14f, 0.45f, 0.14f, 0.88f}, 0.05f).Rotated(c, static_cast<float>(i) * 45.0f));
            r.FillOutlined(gear.Subtract(Shape::Circle(c, 0.25f)), Rgba::Hex(0xA9B2BF), kLine, kIconInk);
            break;
        }
        case IconKind::Close: disc(Rgba::Hex(0xF0524A)); Symbol(r, look.icon, c, 0.5f, Rgba::Hex(0xFFFFFF)); break;
        case IconKind::Check: disc(Rgba::Hex(0x47C45A)); Symbol(r, look.icon, c, 0.5f, Rgba::Hex(0xFFFFFF)); break;
        case IconKind::Plus:
        case IconKind::Minus: disc(Rgba::Hex(0x47C45A)); Symbol(r, look.icon, c, 0.5f, Rgba::Hex(0xFFFFFF)); break;
        case IconKind::Heart:
            r.FillOutlined(SymbolShape(look.icon, c, 0.95f), Rgba::Hex(0xFF4D6A), kLine, kIconInk);
            Gloss(r, {-0.35f, 0.35f}, 0.18f, 0.1f);
            break;
        case IconKind::Clock:
            r.FillOutlined(Shape::Circle(c, 0.82f), Rgba::Hex(0x4FA3FF), kLine, kIconInk);
            r.Fill(Shape::Circle(c, 0.64f), Rgba::Hex(0xFFFFFF));
            r.Fill(Shape::Capsule(c, {0, 0.45f}, 0.06f).Union(Shape::Capsule(c, {0.32f, -0.1f}, 0.06f)), kIconInk);
            break;
        case IconKind::Video:
            r.FillOutlined(Shape::RoundRect({-0.85f, -0.6f, 0.85f, 0.6f}, 0.18f), Rgba::Hex(0x9B6BE8), kLine, kIconInk);
            // The triangle's centre of mass lies left of its anchor, by about 0.083 * 0.45 = 0.04.
            // The shift of 0.05 to the right makes it look centred on the screen.
            Symbol(r, IconKind::Play, {0.05f, 0}, 0.45f, Rgba::Hex(0xFFFFFF));
            break;
        case IconKind::Mail:
            r.FillOutlined(Shape::RoundRect({-0.85f, -0.6f, 0.85f, 0.6f}, 0.1f), Rgba::Hex(0xFFFFFF), kLine, kIconInk);
            r.Fill(Shape::Capsule({-0.75f, 0.5f}, {0, -0.05f}, 0.05f).Union(Shape::Capsule({0.75f, 0.5f}, {0, -0.05f}, 0.05f)), kIconInk);
            break;
        case IconKind::Ranking:
            // The three steps stand on the same floor at -0.8 and touch at x = -0.28 and 0.28.
            // Their heights are 1.25 for gold, 0.9 for silver and 0.65 for copper.
            r.FillOutlined(Shape::RoundRect({-0.28f, -0.8f, 0.28f, 0.45f}, 0.05f), Rgba::Hex(0xFFC83A), kLine, kIconInk);
            r.FillOutlined(Shape::RoundRect({-0.85f, -0.8f, -0.28f, 0.1f}, 0.05f), Rgba::Hex(0xC9D1DB), kLine, kIconInk);
            r.FillOutlined(Shape::RoundRect({0.28f, -0.8f, 0.85f, -0.15f}, 0.05f), Rgba::Hex(0xD38B57), kLine, kIconInk);
            r.Fill(Shape::Star({0, 0.7f}, 5, 0.2f, 0.09f), Rgba::Hex(0xFFC83A));
            break;
        case IconKind::Shop: {
            r.FillOutlined(Shape::RoundRect({-0.7f, -0.8f, 0.7f, 0.2f}, 0.06f), Rgba::Hex(0xFFFFFF), kLine, kIconInk);
            Shape awning = Shape::RoundRect({-0.85f, 0.15f, 0.85f, 0.7f}, 0.08f);
            r.FillOutlined(awning, Rgba::Hex(0xF0524A), kLine, kIconInk);
            // Two white stripes, from -0.5 to -0.2 and from 0.1 to 0.4. Intersecting with the
            // awning keeps them inside its outline even if their positions are changed.
            for (float x : {-0.5f, 0.1f})
                r.Fill(awning.Intersect(Shape::RoundRect({x, 0.15f, x + 0.3f, 0.7f}, 0)), Rgba::Hex(0xFFFFFF));
            r.FillOutlined(Shape::RoundRect({-0.22f, -0.8f, 0.22f, -0.2f}, 0.04f), Rgba::Hex(0x4FA3FF), kLine * 0.7f, kIconInk);
            break;
        }
        case IconKind::Bag:
            // As with the lock, the strap's outline is a grown ink ring beneath it, and the bag
            // painted next hides the lower part of the loop.
            r.Fill(Shape::Ring({0, 0.45f}, 0.3f, 0.12f).Offset(kLine), kIconInk);
            r.Fill(Shape::Ring({0, 0.45f}, 0.3f, 0.12f), Rgba::Hex(0x8D5A3A));
            r.FillOutlined(Shape::RoundRect({-0.7f, -0.85f, 0.7f, 0.5f}, 0.3f), Rgba::Hex(0xC47A3F), kLine, kIconInk);
            r.FillOutlined(Shape::RoundRect({-0.4f, -0.55f, 0.4f, -0.1f}, 0.1f), Rgba::Hex(0xA5622F), kLine * 0.7f, kIconInk);
            break;
        case IconKind::Map:
            // The folds move the top and bottom edges by the same 0.15 at the same x, so the sheet
            // stays 1.3 high at all four: 0.7 to -0.6, then 0.85 to -0.45, and so on.
            r.FillOutlined(Shape::Polygon({{-0.85f, -0.6f}, {-0.85f, 0.7f}, {-0.3f, 0.85f}, {0.3f, 0.7f}, {0.85f, 0.85f}, {0.85f, -0.45f},
                                           {0.3f, -0.6f}, {-0.3f, -0.45f}}),
                           Rgba::Hex(0xF6E7B8), kLine, kIconInk);
            r.Fill(Shape::Capsule({-0.6f, -0.2f}, {0.1f, 0.3f}, 0.05f), Rgba::Hex(0xC49A5A));
            r.FillOutlined(Shape::Circle({0.35f, 0.3f}, 0.2f), Rgba::Hex(0xF0524A), kLine * 0.7f, kIconInk);
            break;
        case IconKind::Skull:
            r.FillOutlined(Shape::Circle({0, 0.15f}, 0.65f).Union(Shape::RoundRect({-0.38f, -0.75f, 0.38f, 0}, 0.12f)),
                           Rgba::Hex(0xF4F1EA), kLine, kIconInk);
            r.Fill(Shape::Circle({-0.25f, 0.1f}, 0.17f).Union(Shape::Circle({0.25f, 0.1f}, 0.17f)), kIconInk);
            r.Fill(Shape::Polygon({{-0.08f, -0.25f}, {0.08f, -0.25f}, {0, -0.1f}}), kIconInk);
            break;
        case IconKind::Shield:
            r.FillOutlined(Shape::Polygon({{-0.7f, 0.7f}, {0.7f, 0.7f}, {0.65f, -0.1f}, {0, -0.85f}, {-0.65f, -0.1f}}, 0.06f),
                           Paint::Linear({0, 0.8f}, Rgba::Hex(0x6FA8FF), {0, -0.8f}, Rgba::Hex(0x2F62C8)), kLine, kIconInk);
            r.Fill(Shape::Star({0, 0.05f}, 5, 0.35f, 0.16f), Rgba::Hex(0xFFFFFF));
            break;
        case IconKind::Dice:
            r.FillOutlined(SymbolShape(look.icon, c, 1.1f).Union(Shape::Circle(c, 0.0f)), Rgba::Hex(0xFFFFFF), kLine, kIconInk);
            // The red pips fill the holes that SymbolShape cuts. At size 1.1 these lie at 0.35 *
            // 1.1 = 0.385 with radius 0.143, so pips at 0.38 with radius 0.13 fit inside. Changing
            // the size or the holes means changing these numbers too.
            for (Pt p : {Pt{-0.38f, 0.38f}, Pt{0, 0}, Pt{0.38f, -0.38f}}) r.Fill(Shape::Circle(p, 0.13f), Rgba::Hex(0xF0524A));
            break;
        default: {
            // Symbols on a blue disc: arrows, pause, play, speed, info, question, sound, music...
            disc(look.icon == IconKind::Exclaim ? Rgba::Hex(0xFFBE32) : Rgba::Hex(0x4FA3FF));
            // For a kind that has no flat shape, Symbol returns without drawing and the bare disc
            // is the result.
            Symbol(r, look.icon, c, 0.52f, Rgba::Hex(0xFFFFFF));
            break;
        }
    }
}

}  // namespace art
