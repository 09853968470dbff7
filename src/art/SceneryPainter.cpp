/*
 * Paints the full backdrop, the gate and the small framed landscape, with colours picked by
 * chapter number. Each method sets its own view first: the backdrop is 720 units wide with y down,
 * the gate is centred with y up, and the portrait works in plain pixels. The backdrop lays an
 * opaque ground, then Decorate scatters shapes over it using a generator seeded from the look, so
 * the same look and size repeat the same picture. Backdrop and portrait share the ground table,
 * while the gate picks its colours separately.
 */
#include "art/SceneryPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/Raster.h"
#include "art/SpriteLookTable.h"

namespace art {

namespace {

constexpr Rgba kSceneryInk = Rgba::Hex(0x262A35);

// Colours are packed as 0xRRGGBB. The chapter indexes the table directly, so callers clamp it to
// 0..6 first.
struct Ground {
    std::uint32_t a, b;  // checker colours
    std::uint32_t deco;  // decoration colour
};

// Index = chapter; 0 is the menu backdrop, 6 the event map.
constexpr std::array<Ground, 7> kGrounds{{
    {0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
    {0x8ED16B, 0x84C862, 0x5FA844},
    {0xF0D59A, 0xEACD8E, 0xC9A45E},
    {0xEAF4FB, 0xDFEDF7, 0x9CC8E6},
    {0xCFA36A, 0xC69A60, 0x8E6A3E},
    {0x9AA3AE, 0x929BA6, 0x6B7380},
    {0x3B2B5E, 0x35275A, 0x8F6FE0},
}};

// A linear congruential generator that relies on unsigned wrap-around.
struct SceneryRand {
    std::uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // Skips the lowest eight bits, which repeat soonest in such a generator. The result runs
        // from 0 to 1, both included.
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    }
};

// Every choice comes from one shared sequence, so adding, removing or reordering a Next call
// changes all the decorations after it.
void Decorate(Raster& r, int chapter, float w, float h, SceneryRand& rnd) {
    const Rgba deco = Rgba::Hex(kGrounds[static_cast<std::size_t>(chapter)].deco);
    // One decoration per 9000 square units: 720 x 1280 gives 102.
    const int count = static_cast<int>(w * h / 9000.0f);
    for (int i = 0; i < count; ++i) {
        // Sizes run from 6 to 14 units.
        const float x = rnd.Next() * w, y = rnd.Next() * h, s = 6.0f + rnd.Next() * 8.0f;
        switch (chapter) {
            case 1:
                if (rnd.Next() < 0.7f) {
                    // Three narrow triangles side by side; k is 0 for the middle one, which makes
                    // it 1.4 times as long as the others.
                    for (int k = -1; k <= 1; ++k)
                        r.Fill(Shape::Polygon({{x + k * s * 0.5f - s * 0.2f, y}, {x + k * s * 0.7f, y + s * (k ? 1.0f : 1.4f)}, {x + k * s * 0.5f + s * 0.2f, y}}),
                               deco);
                } else {
                    const Rgba petal = rnd.Next() < 0.5f ? Rgba::Hex(0xFFFFFF) : Rgba::Hex(0xFFE066);
                    for (int k = 0; k < 5; ++k) {
                        // 1.2566 radians is a fifth of a turn, so five petals close the circle.
                        // They leave a small gap in the middle, which the disc drawn afterwards
                        // covers.
                        const float a = static_cast<float>(k) * 1.2566f;
                        r.Fill(Shape::Circle({x + std::cos(a) * s * 0.35f, y + std::sin(a) * s * 0.35f}, s * 0.25f), petal);
                    }
                    r.Fill(Shape::Circle({x, y}, s * 0.2f), Rgba::Hex(0xFFB23F));
                }
                break;
            case 2:
                if (rnd.Next() < 0.75f) r.Fill(Shape::Ellipse({x, y}, s * 0.8f, s * 0.5f), deco.WithAlpha(0.8f));
                else {
                    // Joined before outlining, so no outline runs across the place where the arm
                    // meets the stem.
                    r.FillOutlined(Shape::Capsule({x, y}, {x, y + s * 2.2f}, s * 0.35f).Union(Shape::Capsule({x, y + s}, {x + s * 0.8f, y + s * 1.6f}, s * 0.2f)),
                                   Rgba::Hex(0x5FA844), 1.2f, Rgba::Hex(0x3E7A2A));
                }
                break;
            case 3:
                if (rnd.Next() < 0.6f) r.Fill(Shape::Ellipse({x, y}, s * 1.2f, s * 0.5f), Rgba{1, 1, 1, 0.85f});
                else r.Fill(Shape::Star({x, y}, 6, s * 0.6f, s * 0.2f), deco);
                break;
            case 4:
                r.Fill(Shape::Circle({x, y}, s * 0.22f), deco);
                break;
            case 5:
                if (rnd.Next() < 0.5f) r.Fill(Shape::Circle({x, y}, s * 0.22f), deco);
                else {
                    Shape gear = Shape::Circle({x, y}, s * 0.9f);
                    // Eight copies of one tooth at 45 degree steps. Each starts at 0.6 s, inside
                    // the disc of radius 0.9 s, so no gap opens between them.
                    for (int k = 0; k < 8; ++k)
                        gear = gear.Union(Shape::RoundRect({x - s * 0.22f, y + s * 0.6f, x + s * 0.22f, y + s * 1.25f}, s * 0.05f).Rotated({x, y}, 45.0f * static_cast<float>(k)));
                    // The gear is filled once as a single shape because its colour is translucent;
                    // separate fills would show darker patches where the parts overlap.
                    r.Fill(gear.Subtract(Shape::Circle({x, y}, s * 0.4f)), deco.WithAlpha(0.7f));
                }
                break;
            case 6:
                r.FillSoft(Shape::Star({x, y}, 4, s * 0.5f, s * 0.12f), rnd.Next() < 0.5f ? Rgba::Hex(0xFFF3B0) : Rgba::Hex(0xC8B8FF), 1.0f);
                break;
            default:
                // Chapter 0 ends up here and gets large, faint discs.
                r.FillSoft(Shape::Circle({x, y}, s * 3.0f), deco.WithAlpha(0.18f), s * 2.0f);
                break;
        }
    }
}

}  // namespace

void SceneryPainter::PaintBackground(Raster& r, const SpriteLook& look) {
    const int chapter = std::clamp(look.variant, 0, 6);
    const Ground g = kGrounds[static_cast<std::size_t>(chapter)];
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    // Canvas units: decorations keep their size whatever the window size.
    const float unit = w / 720.0f;
    r.SetView(0, 0, unit, false);
    // The height in units follows the window's shape: 1440 x 2560 pixels gives unit 2 and ch 1280.
    const float cw = 720.0f, ch = h / unit;
    const Rgba a = Rgba::Hex(g.a), b = Rgba::Hex(g.b);
    const float tile = chapter == 4 ? 90.0f : 80.0f;
    r.FillAll([&](float x, float y) {
        Rgba c;
        if (chapter == 0) {
            // Light, so the colour the scene gives the backdrop is the colour it shows.
            c = Rgba::Mix(Rgba::Hex(0xFFFFFF), Rgba::Hex(0xB8BCC8), y / ch);
            // Diagonal bands 70 wide in every 160 units of x + y: a sum of 170 leaves 10 and is
            // darkened, 100 is not. The added 4000 is 25 whole periods, so it does not move the
            // pattern.
            if (std::fmod(x + y + 4000.0f, 160.0f) < 70.0f) c = c.Shade(-0.04f);
        } else if (chapter == 4) {
            // Deck planks: long boards with seams and staggered ends.
            const int row = static_cast<int>(y / 45.0f);
            c = (row % 2) ? a : b;
            const float seamY = std::fmod(y, 45.0f);
            // Boards are 360 long and each row shifts by a third of that: the first seams fall at
            // x = 0, 240 and 120 in rows 0, 1 and 2, then the pattern repeats.
            const float seamX = std::fmod(x + static_cast<float>(row % 3) * 120.0f, 360.0f);
            if (seamY < 3.0f || seamX < 3.0f) c = c.Shade(-0.25f);
        } else if (chapter == 5) {
            const int cx = static_cast<int>(x / tile), cy = static_cast<int>(y / tile);
            c = ((cx + cy) % 2) ? a : b;
            // The position inside the tile picks its edge: dark at left and top, light at right
            // and bottom. The dark test comes first, so it wins where the two meet in a corner.
            const float mx = std::fmod(x, tile), my = std::fmod(y, tile);
            if (mx < 2.5f || my < 2.5f) c = c.Shade(-0.2f);
            else if (mx > tile - 2.5f || my > tile - 2.5f) c = c.Shade(0.15f);
        } else {
            // The parity of column plus row picks the colour: x = 170, y = 90 is column 2, row 1,
            // and the odd sum gives a.
            const int cx = static_cast<int>(x / tile), cy = static_cast<int>(y / tile);
            c = ((cx + cy) % 2) ? a : b;
        }
        // A soft vignette keeps the eye on the middle.
        const float dx = x / cw - 0.5f, dy = y / ch - 0.5f;
        // Darkening grows with the squared distance from the centre: 0.125 at the middle of an
        // edge, and 0.25 in a corner, which is capped at 0.22.
        return c.Shade(-std::min(0.22f, (dx * dx + dy * dy) * 0.5f));
    });
    // Setting the lowest bit makes the start odd, so seeds 6 and 7 give the same scatter.
    SceneryRand rnd{look.seed | 1u};
    // Must follow FillAll, whose opaque colours would cover the decorations.
    Decorate(r, chapter, cw, ch, rnd);
    if (chapter == 5) {
        // Four small discs per tile, inset 10 units from its corners: 10 and 70 along each side of
        // the first tile. Coming after Decorate, they lie on top of the decorations.
        for (float y = 10; y < ch; y += tile)
            for (float x = 10; x < cw; x += tile)
                for (Pt p : {Pt{x, y}, Pt{x + tile - 20, y}, Pt{x, y + tile - 20}, Pt{x + tile - 20, y + tile - 20}})
                    r.Fill(Shape::Circle(p, 3.0f), Rgba::Hex(0xC8CED6));
    }
}

void SceneryPainter::PaintGate(Raster& r, const SpriteLook& look) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    // The shorter side spans -1 to 1, so the gate keeps its proportions and stays centred: 400 x
    // 300 gives 150 pixels per unit.
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f, true);
    // The gate starts at chapter 1, so variant 0 is painted like 1.
    const int chapter = std::clamp(look.variant, 1, 6);
    const Rgba stone = chapter == 6 ? Rgba::Hex(0x5B4A8A) : chapter == 5 ? Rgba::Hex(0xB0894A) : Rgba::Hex(0x9AA0A8);
    const Rgba magic = chapter == 6 ? Rgba::Hex(0xC86FFF) : SpriteLookTable::ChapterColor(chapter).Shade(-0.1f);
    // Keeps the outline at least 1.5 pixels wide on small gates: side 50 gives 0.06 units, while
    // side 200 uses the plain 0.04.
    const float line = std::max(0.04f, 1.5f / (side * 0.5f));
    // The feather is in pixels, not units, so it is taken from the side to grow with the gate.
    r.FillSoft(Shape::Ellipse({0, -0.85f}, 0.9f, 0.12f), Rgba{0, 0, 0, 0.3f}, side * 0.03f);
    const Shape arch = Shape::RoundRect({-0.85f, -0.85f, 0.85f, 0.1f}, 0.05f).Union(Shape::Circle({0, 0.08f}, 0.85f));
    // Shares the arch's centre and base, leaving stone 0.33 thick at the sides, the width of the
    // joints below.
    const Shape hole = Shape::RoundRect({-0.52f, -0.85f, 0.52f, 0.08f}, 0.02f).Union(Shape::Circle({0, 0.08f}, 0.52f));
    r.FillOutlined(arch.Subtract(hole), Paint::Linear({0, 1}, stone.Shade(0.25f), {0, -0.9f}, stone.Shade(-0.2f)), line, kSceneryInk);
    // Stone joints.
    for (float y : {-0.55f, -0.25f, 0.05f})
        for (float x : {-0.85f, 0.52f}) r.Fill(Shape::RoundRect({x, y, x + 0.33f, y + 0.03f}, 0.01f), stone.Shade(-0.35f));
    r.Fill(hole, Paint::Radial({0, -0.1f}, 0.9f, magic.Shade(0.35f), Rgba::Hex(0x1A1530)));
    // Three rings with radii 0.15, 0.3 and 0.45, clipped to the opening.
    for (int i = 0; i < 3; ++i)
        r.Fill(Shape::Ring({0, -0.05f}, 0.15f + static_cast<float>(i) * 0.15f, 0.04f).Intersect(hole), magic.Shade(0.4f).WithAlpha(0.5f));
    // Rectangle and triangle become one shape so that a single outline surrounds both; with y up,
    // the tip at 0.68 hangs below.
    r.FillOutlined(Shape::RoundRect({-0.22f, 0.8f, 0.22f, 0.95f}, 0.02f).Union(Shape::Polygon({{-0.18f, 0.8f}, {0.18f, 0.8f}, {0, 0.68f}})),
                   Rgba::Hex(0xF0524A), line * 0.7f, kSceneryInk);
}

void SceneryPainter::PaintPortrait(Raster& r, const SpriteLook& look) {
    r.SetPixelView();
    const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
    const int chapter = std::clamp(look.variant, 1, 6);
    const Rgba ground = Rgba::Hex(kGrounds[static_cast<std::size_t>(chapter)].a);
    const Rgba sky = chapter == 6 ? Rgba::Hex(0x2A1F4E) : chapter == 3 ? Rgba::Hex(0xBFE3FA) : Rgba::Hex(0x8FD0FF);
    const float rad = std::min(w, h) * 0.12f;
    // The scenery is clipped to this shape, which leaves the canvas outside the rounded corners
    // transparent.
    const Shape frame = Shape::RoundRect({0, 0, w, h}, rad);
    r.Fill(frame, Paint::Linear({0, 0}, sky.Shade(0.25f), {0, h}, sky));
    r.Fill(Shape::Circle({w * 0.78f, h * 0.25f}, std::min(w, h) * 0.12f).Intersect(frame), chapter == 6 ? Rgba::Hex(0xFFF3C0) : Rgba::Hex(0xFFE066));
    // The ground is layered from back to front: a darker hill, a nearer one, then a light strip
    // from 0.82 of the height down.
    r.Fill(Shape::Ellipse({w * 0.25f, h * 0.85f}, w * 0.55f, h * 0.4f).Intersect(frame), ground.Shade(-0.15f));
    r.Fill(Shape::Ellipse({w * 0.8f, h * 0.95f}, w * 0.6f, h * 0.42f).Intersect(frame), ground);
    r.Fill(Shape::RoundRect({0, h * 0.82f, w, h}, 0).Intersect(frame), ground.Shade(0.1f));
    // Drawn last so the rim lies over the scenery's edges. For 200 x 100 the radius is 12 and the
    // rim 3; small pictures keep at least 2.
    r.Fill(frame.Outline(std::max(2.0f, rad * 0.25f)), kSceneryInk);
}

}  // namespace art
