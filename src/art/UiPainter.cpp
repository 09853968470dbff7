/*
 * Paints interface pieces as stacks of rounded shapes, from the dark rim inward to the highlights.
 * For a sliced piece, Corner first turns the shown size into a corner size, and that same number
 * then goes to Lip and PaintSliced so that the painted borders match the slicing. Sliced pieces
 * and roads work in pixels with y growing downward. Round buttons instead use a centred view with
 * y growing upward, so their highlights have positive y.
 */
#include "art/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/IconPainter.h"
#include "art/Raster.h"

namespace art {

namespace {

constexpr Rgba kUiInk = Rgba::Hex(0x2A2E3A);

// Rounds to the nearest pixel first, then limits the result.
int Clamp(float v, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(v)), lo, hi); }

// A corner of 20 gives a border of 2.4 and a lip of 6 pixels. The face ends that lip above the
// lower border, and the darker layer beneath shows through as the button's raised edge.
void PaintButton(Raster& r, const SpriteLook& look, int c) {
    const float W = static_cast<float>(r.Width()), H = static_cast<float>(r.Height());
    const float lip = static_cast<float>(UiPainter::Lip(look, c));
    const float cf = static_cast<float>(c);
    const float b = std::max(1.5f, cf * 0.12f);
    const bool lit = look.variant == 3;
    const Rgba face = lit ? look.base.Shade(0.22f) : look.base;
    r.Fill(Shape::RoundRect({0, 0, W, H}, cf), look.base.Shade(-0.55f));
    r.Fill(Shape::RoundRect({b, b, W - b, H - b}, cf - b), look.base.Shade(-0.25f));
    r.Fill(Shape::RoundRect({b, b, W - b, H - b - lip}, cf - b),
           Paint::Linear({0, b}, face.Shade(0.2f), {0, H - lip - b}, face));
    // The gloss ends within the top corner height, at 14.8 pixels for a corner of 20, so it stays
    // out of the middle that gets stretched.
    r.Fill(Shape::RoundRect({b + 1.5f, b + 1.5f, W - b - 1.5f, b + cf * 0.62f}, (cf - b) * 0.8f), Rgba{1, 1, 1, 0.24f});
    if (lit) r.Fill(Shape::RoundRect({b, b, W - b, H - b - lip}, cf - b).Outline(std::max(1.0f, b * 0.7f)), Rgba::Hex(0xFFF3B0, 0.9f));
}

void PaintPanel(Raster& r, int c) {
    const float W = static_cast<float>(r.Width()), H = static_cast<float>(r.Height());
    const float cf = static_cast<float>(c);
    const float b = std::max(2.0f, cf * 0.14f);
    r.Fill(Shape::RoundRect({0, 0, W, H}, cf), kUiInk);
    r.Fill(Shape::RoundRect({b, b, W - b, H - b}, cf - b), Rgba::Hex(0xE6E9EF));
    const float inner = b + std::max(1.0f, cf * 0.1f);
    // The radius has a floor of 1 for small corners: at 3 the border is 2 and the inset 3, which
    // would leave a radius of 0.
    r.Fill(Shape::RoundRect({inner, inner, W - inner, H - inner}, std::max(cf - inner, 1.0f)), Rgba::Hex(0xFFFFFF));
}

// Takes no corner size: the ends are rounded by half the shorter side. Variant 1 is the dark track
// with a shadow along its top; any other variant is the white bar with shade below and gloss
// above.
void PaintBar(Raster& r, const SpriteLook& look) {
    const float W = static_cast<float>(r.Width()), H = static_cast<float>(r.Height());
    const float rad = std::min(W, H) * 0.5f;
    if (look.variant == 1) {
        r.Fill(Shape::RoundRect({0, 0, W, H}, rad), Rgba::Hex(0x1E222B, 0.92f));
        r.Fill(Shape::RoundRect({1.5f, 1.5f, W - 1.5f, H - 1.5f}, rad - 1.5f), Rgba::Hex(0x343A46));
        r.Fill(Shape::RoundRect({1.5f, 1.5f, W - 1.5f, H * 0.45f}, rad - 1.5f), Rgba{0, 0, 0, 0.18f});
        return;
    }
    r.Fill(Shape::RoundRect({0, 0, W, H}, rad), Rgba::Hex(0xFFFFFF));
    // Intersecting with the full pill keeps the shade inside the rounded ends.
    r.Fill(Shape::RoundRect({0, 0, W, H}, rad).Intersect(Shape::RoundRect({0, H * 0.55f, W, H}, 0)), Rgba{0, 0, 0, 0.14f});
    r.Fill(Shape::RoundRect({rad * 0.5f, H * 0.12f, W - rad * 0.5f, H * 0.38f}, H * 0.13f), Rgba{1, 1, 1, 0.5f});
}

void PaintTile(Raster& r, int c) {
    const float W = static_cast<float>(r.Width()), H = static_cast<float>(r.Height());
    const float cf = static_cast<float>(c);
    const float b = std::max(1.5f, cf * 0.14f);
    r.Fill(Shape::RoundRect({0, 0, W, H}, cf), Rgba::Hex(0x8C8470));
    r.Fill(Shape::RoundRect({b, b, W - b, H - b}, cf - b), Rgba::Hex(0xF1ECDF));
    // Subtracting a copy of the face that starts one border lower leaves only a thin light strip
    // along the top. The copy runs on to H so that nothing remains at the bottom. The next fill
    // does the reverse for a dark strip 1.2 borders high.
    r.Fill(Shape::RoundRect({b, b, W - b, H - b}, cf - b).Subtract(Shape::RoundRect({b, b + b, W - b, H}, cf - b)),
           Rgba{1, 1, 1, 0.7f});
    r.Fill(Shape::RoundRect({b, b, W - b, H - b}, cf - b).Subtract(Shape::RoundRect({b, 0, W - b, H - b - b * 1.2f}, cf - b)),
           Rgba{0, 0, 0, 0.12f});
}

}  // namespace

// A button shown at 100 x 60 gets 60 * 0.22 = 13.2, so 13.
int UiPainter::Corner(const SpriteLook& look, int w, int h) {
    const float m = static_cast<float>(std::min(w, h));
    int c = 4;
    switch (look.kind) {
        case LookKind::Button: c = Clamp(m * 0.22f, 4, 36); break;
        case LookKind::Bar: c = Clamp(m * 0.5f, 2, 40); break;
        case LookKind::Tile: c = Clamp(m * 0.16f, 3, 24); break;
        default: c = Clamp(m * 0.12f, 5, 30); break;
    }
    // The lower limits above can be too big for tiny pieces, so two corners must still fit the
    // shorter side: a 4 x 4 tile is raised to 3, then cut to 2. The result is at least 1.
    return std::max(1, std::min(c, std::min(w, h) / 2));
}

int UiPainter::Lip(const SpriteLook& look, int corner) {
    // A corner of 13 gives a lip of 4, and a corner of 4 is raised from 1 to 2. Kinds other than
    // buttons have none.
    return look.kind == LookKind::Button ? std::max(2, static_cast<int>(std::lround(corner * 0.3f))) : 0;
}

// Kinds without a case are drawn as panels, matching the default in Corner; a new kind needs a
// case in both.
void UiPainter::PaintSliced(Raster& r, const SpriteLook& look, int corner) {
    r.SetPixelView();
    switch (look.kind) {
        case LookKind::Button: PaintButton(r, look, corner); break;
        case LookKind::Bar: PaintBar(r, look); break;
        case LookKind::Tile: PaintTile(r, corner); break;
        default: PaintPanel(r, corner); break;
    }
}

void UiPainter::PaintRoundButton(Raster& r, const SpriteLook& look) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f, true);
    const bool lit = look.variant == 3;
    const Rgba face = lit ? look.base.Shade(0.22f) : look.base;
    r.Fill(Shape::Circle({0, 0}, 0.97f), look.base.Shade(-0.55f));
    // The middle disc is shifted down and the face up, so the middle one shows only below the
    // face, about 0.13 units deep, as the round form of the lip.
    r.Fill(Shape::Circle({0, -0.04f}, 0.88f), look.base.Shade(-0.25f));
    r.Fill(Shape::Circle({0, 0.05f}, 0.84f), Paint::Linear({0, 0.9f}, face.Shade(0.22f), {0, -0.8f}, face));
    r.Fill(Shape::Ellipse({0, 0.48f}, 0.55f, 0.26f), Rgba{1, 1, 1, 0.24f});
    if (look.variant == 9) IconPainter::Symbol(r, look.icon, {0, 0.05f}, 0.5f, Rgba::Hex(0xFFFFFF));
}

void UiPainter::PaintRoad(Raster& r, const SpriteLook& look) {
    r.SetPixelView();
    const float W = static_cast<float>(r.Width()), H = static_cast<float>(r.Height());
    const float edge = std::max(2.0f, std::min(W, H) * 0.09f);
    // Each chapter its own road: forest dirt, dune sand, packed snow, harbour planks, clockwork
    // plates, the event map's dusk cobbles. Rim, surface and two pebble shades.
    struct RoadColors {
        std::uint32_t rim, face, pebbleDark, pebbleLight;
    };
    static constexpr std::array<RoadColors, 6> roads{{{0x5C4632, 0x8A6A45, 0x74583A, 0xA07D55},
                                                      {0x9C7440, 0xD2AE6E, 0xBC9658, 0xE2C48A},
                                                      {0x5F7488, 0x9DB0C2, 0x8598AC, 0xB5C5D4},
                                                      {0x4E3522, 0x7E5A38, 0x684A2E, 0x94704A},
                                                      {0x4A505A, 0x7C8490, 0x646C78, 0x98A0AA},
                                                      {0x2E2844, 0x564C74, 0x463E62, 0x6E6490}}};
    const RoadColors& c = roads[static_cast<std::size_t>(std::clamp(look.variant, 1, 6) - 1)];
    r.Fill(Shape::RoundRect({0, 0, W, H}, 0), Rgba::Hex(c.rim));
    r.Fill(Shape::RoundRect({edge, edge, W - edge, H - edge}, 0), Rgba::Hex(c.face));
    // Pebbles, placed by a fixed scatter so the same road always looks the same.
    std::uint32_t s = look.seed * 747796405u + 2891336453u;
    auto next = [&s]() {
        s = s * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat quickly in this kind of generator.
        // The result runs from 0 to 1, both included.
        return static_cast<float>((s >> 8) & 0xFFFF) / 65535.0f;
    };
    // One pebble per 900 square pixels: a 120 x 120 road gets 16. The limits keep tiny roads from
    // being bare and large ones from being slow.
    const int count = std::clamp(static_cast<int>(W * H / 900.0f), 2, 200);
    const float unit = std::max(1.5f, std::min(W, H) * 0.05f);
    for (int i = 0; i < count; ++i) {
        // Each pebble takes four numbers in a fixed order: x, y, size and shade. Adding or moving
        // a draw rearranges the pebbles on existing roads.
        const float x = edge + next() * (W - 2 * edge), y = edge + next() * (H - 2 * edge);
        const float rr = unit * (0.4f + next() * 0.6f);
        r.Fill(Shape::Ellipse({x, y}, rr * 1.3f, rr), next() > 0.5f ? Rgba::Hex(c.pebbleDark) : Rgba::Hex(c.pebbleLight));
    }
}

}  // namespace art
