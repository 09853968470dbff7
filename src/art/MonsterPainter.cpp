/*
 * Draws one animation frame of a monster seen from the front, back or side. Paint sets the view,
 * turns the frame number and facing into a Pose, and hands that to the routine for the monster's
 * body type. These routines paint back to front: ground shadow or halo, parts behind the body, the
 * body, then the face, which is left out when seen from behind. They share small helpers for eyes,
 * mouth, feet and wings. A boss gets a red glow beneath and horns with a crown on top.
 */
#include "art/MonsterPainter.h"

#include <algorithm>
#include <cmath>

#include "art/Raster.h"

namespace art {

namespace {

constexpr Rgba kMonsterInk = Rgba::Hex(0x262A35);

// Shared state of one painting: the raster, the look, and the walk pose.
struct Pose {
    // Both references point at Paint's arguments, so a Pose must not outlive that call. Paint
    // fills this struct by position, so a field moved or inserted here needs the same change in
    // the initialiser there.
    Raster& r;
    const SpriteLook& look;
    float line;       // outline width
    float bob;        // vertical offset of the body this frame
    float sx, sy;     // squash and stretch
    float step;       // -1..1 alternating leg offset
    float wing;       // wing angle in degrees
    float face;       // horizontal face shift: 0 front, -1 left, 1 right
    bool back;

    Rgba Base() const { return look.base; }
    // `top` and `bottom` are fixed heights in the view. Callers pass them without the bob, so the
    // light stays in place while the body moves through it. It falls from the upper left, with the
    // darker shade at the lower right.
    Paint Body(Rgba c, float top, float bottom) const {
        return Paint::Linear({-0.35f, top}, c.Shade(0.28f), {0.35f, bottom}, c.Shade(-0.15f));
    }
    void Part(const Shape& s, const Paint& p) const { r.FillOutlined(s, p, line, kMonsterInk); }
};

// In profile the remaining eye moves towards the facing side, to spread * 1.8 from the anchor: a
// blob's 0.22 becomes 0.396. Testing for the back view here lets callers such as Ghost and Moth
// call it without a check. The exact comparisons work because face is set to -1, 0 or 1.
void Eyes(const Pose& p, Pt at, float spread, float size, Rgba pupilColor = kMonsterInk) {
    if (p.back) return;
    const float shift = p.face * spread * 0.8f;
    for (float side : {-1.0f, 1.0f}) {
        // In profile the far eye hides behind the head.
        if (p.face != 0 && side != p.face) continue;
        const Pt c{at.x + side * spread + shift, at.y};
        // The rim is a grown ink ellipse under the white one. It uses 0.6 of the body's line so
        // that small eyes are not swallowed by their outline.
        p.r.Fill(Shape::Ellipse(c, size * 0.85f, size).Offset(p.line * 0.6f), kMonsterInk);
        p.r.Fill(Shape::Ellipse(c, size * 0.85f, size), Rgba::Hex(0xFFFFFF));
        const Pt pupil{c.x + p.face * size * 0.35f, c.y - size * 0.1f};
        p.r.Fill(Shape::Circle(pupil, size * 0.5f), pupilColor);
        p.r.Fill(Shape::Circle({pupil.x - size * 0.18f, pupil.y + size * 0.22f}, size * 0.18f), Rgba::Hex(0xFFFFFF));
    }
}

void Mouth(const Pose& p, Pt at, float w) {
    if (p.back) return;
    const Pt c{at.x + p.face * w * 0.8f, at.y};
    // Intersecting with a box that ends at the centre line keeps the lower half of the ellipse,
    // which gives an open smile with a flat top. The box only has to be larger than the mouth. In
    // profile the mouth is half as wide.
    p.r.Fill(Shape::Ellipse(c, w * (p.face != 0 ? 0.5f : 1.0f), w * 0.45f).Intersect(Shape::RoundRect({c.x - 1, c.y - 1, c.x + 1, c.y}, 0)), kMonsterInk);
}

void Shadow(const Pose& p, float width) {
    // The shadow stays at -0.86 whatever the bob, so the body seems to move above the ground.
    // Flyers get a smaller and fainter one: a width of 0.6 shrinks to 0.33. The blur is given in
    // pixels, hence the conversion from view units.
    p.r.FillSoft(Shape::Ellipse({0, -0.86f}, width * (p.look.flying ? 0.55f : 1.0f), 0.09f), Rgba{0, 0, 0, p.look.flying ? 0.15f : 0.28f},
                 p.r.PixelsPerUnit() * 0.05f);
}

void Feet(const Pose& p, float spread, float y, float size, Rgba c) {
    for (float side : {-1.0f, 1.0f}) {
        // The sign of side * step picks the raised foot: the right one in frame 0, none in frame
        // 1, the left one in frame 2. Beast and Golem pass heights without the bob, so the other
        // foot stays on the ground.
        const float lift = (side * p.step > 0) ? 0.06f : 0.0f;
        p.Part(Shape::Ellipse({side * spread, y + lift}, size * 1.2f, size * 0.8f), c);
    }
}

void Blob(const Pose& p) {
    const float b = p.bob;
    // The lower box keeps its bottom at -0.82 while its top and the circle follow the bob. The
    // blob therefore stretches and sinks on its base instead of sliding up and down.
    const Shape body = Shape::Circle({0, -0.15f + b}, 0.62f * p.sx)
                           .Union(Shape::RoundRect({-0.66f * p.sx, -0.82f, 0.66f * p.sx, -0.2f + b}, 0.16f));
    Shadow(p, 0.75f);
    p.Part(body, p.Body(p.Base(), 0.5f, -0.8f));
    p.r.Fill(Shape::Ellipse({-0.28f + p.face * 0.1f, 0.2f + b}, 0.16f, 0.1f).Rotated({-0.28f, 0.2f + b}, 30), Rgba{1, 1, 1, 0.55f});
    if (p.back) p.r.Fill(Shape::Ellipse({0, -0.25f + b}, 0.3f, 0.25f), p.Base().Shade(-0.12f));
    Eyes(p, {0, -0.12f + b}, 0.22f, 0.13f);
    Mouth(p, {0, -0.38f + b}, 0.1f);
    if (p.look.feature == MonsterFeature::Hat) {
        // A sailor's cap.
        p.Part(Shape::Ellipse({0, 0.45f + b}, 0.42f, 0.14f), Rgba::Hex(0xFFFFFF));
        p.r.Fill(Shape::RoundRect({-0.4f, 0.36f + b, 0.4f, 0.44f + b}, 0.03f), Rgba::Hex(0x2F62C8));
    }
}

void Legs(const Pose& p, float y, float spread, float len) {
    for (int i = 0; i < 3; ++i) {
        // The middle pair moves against the outer two: in frame 0 the outer feet are 0.06 up and
        // the middle ones 0.06 down, and frame 2 reverses it. The legs start inside the body,
        // which the caller must paint afterwards to hide their roots.
        const float off = (i % 2 == 0 ? 1.0f : -1.0f) * p.step * 0.06f;
        const float yy = y + static_cast<float>(i - 1) * 0.2f;
        for (float side : {-1.0f, 1.0f})
            p.r.Fill(Shape::Capsule({side * spread * 0.6f, yy}, {side * (spread + len), yy - 0.12f + off}, 0.045f).Offset(p.line * 0.5f), kMonsterInk);
    }
}

// One routine serves several crawlers: the Claws feature adds pincers, Tail adds a stinger, and
// anything else gives the plain insect. Legs, claws and tail are painted before the shell so that
// it covers where they attach.
void Bug(const Pose& p) {
    const float b = p.bob;
    const Rgba c = p.Base();
    Shadow(p, 0.8f);
    Legs(p, -0.35f + b, 0.45f, 0.28f);
    const bool scorpion = p.look.feature == MonsterFeature::Tail;
    const bool crab = p.look.feature == MonsterFeature::Claws;
    if (crab)
        for (float side : {-1.0f, 1.0f}) {
            const Pt cl{side * 0.72f, 0.05f + b + (side * p.step > 0 ? 0.06f : 0)};
            // The pincer is a disc with a wedge cut out. The wedge starts at the disc's centre and
            // ends 0.3 above it, beyond the radius of 0.2, so the claw is open at the top.
            p.Part(Shape::Circle(cl, 0.2f).Subtract(Shape::Polygon({{cl.x, cl.y}, {cl.x - 0.12f, cl.y + 0.3f}, {cl.x + 0.12f, cl.y + 0.3f}})),
                   c.Shade(0.05f));
        }
    if (scorpion) {
        // A tail curling over the back, stinger forward.
        p.Part(Shape::Capsule({0, -0.2f + b}, {0.05f, 0.4f + b}, 0.09f).Union(Shape::Capsule({0.05f, 0.4f + b}, {0.25f, 0.65f + b}, 0.08f)),
               c.Shade(-0.05f));
        p.Part(Shape::Polygon({{0.2f, 0.62f + b}, {0.42f, 0.78f + b}, {0.3f, 0.55f + b}}), Rgba::Hex(0x3A2A20));
    }
    p.Part(Shape::Ellipse({0, -0.3f + b}, 0.55f * p.sx, 0.45f * p.sy), p.Body(c, 0.1f, -0.75f));
    // From behind, the seam and spots of the shell take the place of head, feelers and eyes, so
    // the routine ends here.
    if (p.back) {
        p.r.Fill(Shape::Capsule({0, 0.1f + b}, {0, -0.72f + b}, 0.02f), kMonsterInk);
        p.r.Fill(Shape::Circle({-0.22f, -0.3f + b}, 0.07f).Union(Shape::Circle({0.22f, -0.42f + b}, 0.06f)), c.Shade(-0.3f));
        return;
    }
    const Pt head{p.face * 0.3f, -0.05f + b};
    p.Part(Shape::Circle(head, 0.3f), p.Body(c.Shade(-0.2f), 0.3f, -0.3f));
    for (float side : {-1.0f, 1.0f}) {
        if (p.face != 0 && side != p.face) continue;
        p.r.Fill(Shape::Capsule({head.x + side * 0.12f, head.y + 0.22f}, {head.x + side * 0.3f, head.y + 0.55f}, 0.025f).Offset(p.line * 0.4f), kMonsterInk);
        p.r.Fill(Shape::Circle({head.x + side * 0.3f, head.y + 0.55f}, 0.05f), c.Shade(0.3f));
    }
    Eyes(p, {head.x, head.y + 0.02f}, 0.12f, 0.09f);
}

void Wings(const Pose& p, Rgba c, bool membrane) {
    for (float side : {-1.0f, 1.0f}) {
        // Skipping the facing side leaves the wing on the far side, which must lie behind the
        // body. Bat and Bird therefore call this before painting the body and add the other wing
        // themselves at the end.
        if (p.face != 0 && side == p.face) continue;  // the near wing is drawn over the body later
        const Pt root{side * 0.25f, 0.05f + p.bob};
        Shape w;
        if (membrane) {
            w = Shape::Polygon({{0, 0}, {side * 0.45f, 0.35f}, {side * 0.75f, 0.2f}, {side * 0.68f, -0.05f}, {side * 0.5f, -0.15f},
                                {side * 0.32f, -0.05f}, {side * 0.18f, -0.18f}},
                               0.02f);
        } else {
            w = Shape::Ellipse({side * 0.38f, 0.05f}, 0.38f, 0.2f);
        }
        // The wing is modelled around the origin, so it has to be moved to its root before being
        // turned about it. Multiplying the angle by side mirrors the beat: a positive angle raises
        // both tips, and -18 in frame 0 lowers them.
        w = w.Moved(root.x, root.y).Rotated(root, side * p.wing);
        p.Part(w, p.Body(c.Shade(-0.15f), 0.3f, -0.2f));
    }
}

void Bat(const Pose& p) {
    const Rgba c = p.Base();
    Shadow(p, 0.6f);
    Wings(p, c, true);
    const float b = p.bob;
    for (float side : {-1.0f, 1.0f})
        p.Part(Shape::Polygon({{side * 0.12f, 0.3f + b}, {side * 0.32f, 0.68f + b}, {side * 0.36f, 0.2f + b}}, 0.02f), c);
    p.Part(Shape::Circle({0, 0.05f + b}, 0.38f * p.sx), p.Body(c, 0.4f, -0.3f));
    if (!p.back) {
        p.r.Fill(Shape::Ellipse({p.face * 0.1f, -0.05f + b}, 0.22f, 0.17f), c.Shade(0.35f));
        for (float side : {-0.06f, 0.06f})
            p.r.Fill(Shape::Polygon({{p.face * 0.15f + side - 0.03f, -0.12f + b}, {p.face * 0.15f + side + 0.03f, -0.12f + b},
                                     {p.face * 0.15f + side, -0.22f + b}}),
                     Rgba::Hex(0xFFFFFF));
    }
    Eyes(p, {0, 0.12f + b}, 0.14f, 0.09f);
    // The near wing in profile is painted last, over the body. It is attached 0.3 behind the root
    // but still turns about the root, with the same angle as the far wing.
    if (p.face != 0) {
        const Pt root{p.face * 0.1f, 0.05f + b};
        Shape w = Shape::Polygon({{0, 0}, {p.face * 0.4f, 0.3f}, {p.face * 0.62f, 0.15f}, {p.face * 0.5f, -0.12f}, {p.face * 0.2f, -0.15f}}, 0.02f)
                      .Moved(root.x - p.face * 0.3f, root.y)
                      .Rotated(root, p.face * p.wing);
        p.Part(w, p.Body(c.Shade(-0.1f), 0.3f, -0.2f));
    }
}

void Moth(const Pose& p) {
    const Rgba c = p.Base();
    Shadow(p, 0.6f);
    const float b = p.bob;
    for (float side : {-1.0f, 1.0f}) {
        const Pt root{0, 0.05f + b};
        // The upper wings swing by 0.8 of the wing angle and the lower ones by 0.5, so in frame 2
        // they turn 24 and 15 degrees. The spot below must use the upper wing's root and factor,
        // or it would drift off the wing.
        const Shape upper = Shape::Ellipse({side * 0.42f, 0.22f + b}, 0.4f, 0.3f).Rotated(root, side * p.wing * 0.8f);
        const Shape lower = Shape::Ellipse({side * 0.32f, -0.22f + b}, 0.28f, 0.22f).Rotated(root, side * p.wing * 0.5f);
        p.Part(lower, c.Shade(-0.15f));
        p.Part(upper, p.Body(c, 0.5f, -0.1f));
        p.r.Fill(Shape::Circle({side * 0.45f, 0.25f + b}, 0.1f).Rotated(root, side * p.wing * 0.8f), c.Shade(-0.35f));
    }
    p.Part(Shape::Ellipse({0, 0.0f + b}, 0.17f, 0.42f), p.Body(c.Shade(-0.3f), 0.4f, -0.4f));
    for (float side : {-1.0f, 1.0f})
        p.r.Fill(Shape::Capsule({side * 0.05f, 0.38f + b}, {side * 0.25f, 0.7f + b}, 0.02f).Offset(p.line * 0.4f), kMonsterInk);
    Eyes(p, {0, 0.22f + b}, 0.09f, 0.07f);
}

void Bird(const Pose& p) {
    const Rgba c = p.Base();
    Shadow(p, 0.6f);
    const float b = p.bob;
    Wings(p, c, false);
    p.Part(Shape::Circle({0, 0.0f + b}, 0.45f * p.sx), p.Body(c, 0.45f, -0.45f));
    if (!p.back) p.r.Fill(Shape::Ellipse({p.face * 0.12f, -0.15f + b}, 0.26f, 0.24f), c.Shade(0.4f));
    if (p.look.feature == MonsterFeature::Tufts)
        for (float side : {-1.0f, 1.0f})
            p.Part(Shape::Polygon({{side * 0.18f, 0.35f + b}, {side * 0.34f, 0.62f + b}, {side * 0.38f, 0.28f + b}}, 0.02f), c.Shade(-0.1f));
    Eyes(p, {0, 0.12f + b}, 0.16f, 0.1f);
    if (!p.back) {
        const float x = p.face * 0.22f;
        // From the front the beak's tip is centred below its base. In profile it moves 0.1 further
        // towards the facing side: facing right, the base spans 0.13 to 0.31 and the tip is at
        // 0.32.
        p.Part(Shape::Polygon({{x - 0.09f, 0.0f + b}, {x + 0.09f, 0.0f + b}, {x + p.face * 0.1f, -0.16f + b}}, 0.02f), Rgba::Hex(0xFFB23F));
    }
    if (p.face != 0) {
        const Pt root{-p.face * 0.05f, 0.05f + b};
        // This wing points away from the face, so its angle has the opposite sign. Facing right,
        // it extends to the left, and a clockwise turn is what raises its tip when the wing angle
        // is positive.
        p.Part(Shape::Ellipse({-p.face * 0.2f, 0.0f + b}, 0.3f, 0.16f).Rotated(root, -p.face * p.wing * 0.6f), c.Shade(-0.1f));
    }
}

void Beast(const Pose& p) {
    const Rgba c = p.Base();
    const float b = p.bob;
    Shadow(p, 0.75f);
    Feet(p, 0.32f, -0.78f, 0.13f, c.Shade(-0.2f));
    // Selects the ear shape: 0 is round, 1 pointed and 2 long. Features that concern other parts,
    // such as Tusks, fall through to round ears.
    const int ears = p.look.feature == MonsterFeature::PointyEars ? 1 : p.look.feature == MonsterFeature::LongEars ? 2 : 0;
    const Pt head{p.face * 0.22f, 0.18f + b};
    // Ears first, so the head covers their roots.
    for (float side : {-1.0f, 1.0f}) {
        // The ear's anchor is sqrt(0.24^2 + 0.28^2) = 0.37 from the head's centre, just inside the
        // head's radius of 0.38. A smaller head would leave the ears floating.
        const Pt e{head.x + side * 0.24f, head.y + 0.28f};
        if (ears == 0) p.Part(Shape::Circle(e, 0.13f), c.Shade(-0.1f));
        else if (ears == 1) p.Part(Shape::Polygon({{e.x - 0.12f, e.y - 0.08f}, {e.x + side * 0.05f, e.y + 0.25f}, {e.x + 0.12f, e.y - 0.08f}}, 0.03f), c.Shade(-0.1f));
        else p.Part(Shape::Ellipse({e.x, e.y + 0.18f}, 0.08f, 0.26f).Rotated(e, -side * 10), c.Shade(-0.05f));
    }
    if (p.face != 0 || p.back || p.look.feature == MonsterFeature::Tail)
        p.Part(Shape::Capsule({-p.face * 0.45f, -0.35f + b}, {-p.face * 0.62f, -0.12f + b}, 0.07f), c.Shade(-0.15f));
    p.Part(Shape::Ellipse({0, -0.35f + b}, 0.55f * p.sx, 0.42f * p.sy), p.Body(c, 0.1f, -0.8f));
    p.Part(Shape::Circle(head, 0.38f), p.Body(c, 0.5f, -0.2f));
    if (p.back) return;
    p.r.Fill(Shape::Ellipse({head.x + p.face * 0.12f, head.y - 0.14f}, 0.18f, 0.12f), c.Shade(0.45f));
    p.r.Fill(Shape::Ellipse({head.x + p.face * 0.16f, head.y - 0.09f}, 0.06f, 0.04f), kMonsterInk);
    if (p.look.feature == MonsterFeature::Tusks)
        for (float side : {-1.0f, 1.0f})
            p.r.Fill(Shape::Polygon({{head.x + side * 0.14f, head.y - 0.18f}, {head.x + side * 0.2f, head.y - 0.04f}, {head.x + side * 0.08f, head.y - 0.12f}}),
                     Rgba::Hex(0xFFFBEA));
    Eyes(p, {head.x, head.y + 0.06f}, 0.15f, 0.09f);
}

void Worm(const Pose& p) {
    const Rgba c = p.Base();
    Shadow(p, 0.8f);
    const float wave = p.step * 0.08f;
    // The body trails away from the facing side. Facing right gives dir = -1, which puts the tail
    // at -0.55 and the head at 0.15 + 0.1 = 0.25. From the front or back the tail lies to the
    // right.
    const float dir = p.face == 0 ? 1.0f : -p.face;
    const Pt segs[] = {{dir * 0.55f, -0.62f}, {dir * 0.3f, -0.5f + wave}, {dir * 0.05f, -0.35f - wave}, {-dir * 0.12f, -0.08f + wave}};
    // Painted from tail to head, with the radius growing from 0.2 to 0.29, so each segment
    // overlaps the one behind it. The wave's alternating signs make neighbouring segments move
    // against each other, while the tail's end stays still.
    for (int i = 0; i < 4; ++i) p.Part(Shape::Circle(segs[i], 0.2f + static_cast<float>(i) * 0.03f), p.Body(c.Shade(i % 2 ? 0.05f : -0.05f), 0.2f, -0.6f));
    const Pt head{-dir * 0.15f + p.face * 0.1f, 0.22f + p.bob};
    p.Part(Shape::Circle(head, 0.36f), p.Body(c, 0.6f, -0.1f));
    if (p.back) return;
    p.r.Fill(Shape::Ellipse({head.x + p.face * 0.1f, head.y - 0.14f}, 0.18f, 0.08f), kMonsterInk);
    Eyes(p, {head.x, head.y + 0.08f}, 0.14f, 0.09f);
}

void Golem(const Pose& p) {
    const Rgba c = p.Base();
    const float b = p.bob;
    Shadow(p, 0.85f);
    Feet(p, 0.3f, -0.76f, 0.16f, c.Shade(-0.25f));
    for (float side : {-1.0f, 1.0f}) {
        // The arms move in opposite directions, and in frame 1, where step is 0, they hang level.
        const float swing = side * p.step * 0.06f;
        p.Part(Shape::RoundRect({side * 0.58f - 0.16f, -0.45f + b + swing, side * 0.58f + 0.16f, 0.15f + b + swing}, 0.1f), p.Body(c.Shade(-0.1f), 0.1f, -0.4f));
    }
    p.Part(Shape::RoundRect({-0.48f * p.sx, -0.7f, 0.48f * p.sx, 0.2f + b}, 0.14f), p.Body(c, 0.2f, -0.7f));
    p.Part(Shape::RoundRect({-0.3f + p.face * 0.08f, 0.12f + b, 0.3f + p.face * 0.08f, 0.6f + b}, 0.1f), p.Body(c.Shade(0.05f), 0.6f, 0.1f));
    p.r.Fill(Shape::Capsule({-0.25f, -0.2f + b}, {-0.05f, -0.42f + b}, 0.02f).Union(Shape::Capsule({0.2f, -0.05f + b}, {0.3f, -0.3f + b}, 0.02f)),
             c.Shade(-0.4f));
    if (p.back) return;
    const Rgba glow = p.look.feature == MonsterFeature::Glow ? Rgba::Hex(0xFFD54F) : Rgba::Hex(0x6FE8FF);
    for (float side : {-1.0f, 1.0f}) {
        if (p.face != 0 && side != p.face) continue;
        const Pt e{side * 0.12f + p.face * 0.14f, 0.38f + b};
        // The eyes are a soft halo with a sharp bar on top, not the shared Eyes, so the back view
        // and the far eye in profile have to be handled in this routine.
        p.r.FillSoft(Shape::Circle(e, 0.07f), glow.WithAlpha(0.7f), p.r.PixelsPerUnit() * 0.05f);
        p.r.Fill(Shape::RoundRect({e.x - 0.07f, e.y - 0.035f, e.x + 0.07f, e.y + 0.035f}, 0.03f), glow);
    }
}

void Ghost(const Pose& p) {
    const Rgba c = p.Base();
    const float b = p.bob;
    // A halo in the ghost's own colour takes the place of a ground shadow.
    p.r.FillSoft(Shape::Circle({0, 0.05f + b}, 0.55f), c.WithAlpha(0.35f), p.r.PixelsPerUnit() * 0.18f);
    Shape body = Shape::Circle({0, 0.1f + b}, 0.45f).Union(Shape::RoundRect({-0.45f, -0.45f + b, 0.45f, 0.1f + b}, 0.05f));
    for (int i = 0; i < 3; ++i) {
        const float x = -0.3f + static_cast<float>(i) * 0.3f + p.step * 0.05f;
        // Each bite is centred 0.05 below the hem and has a radius of 0.12, so it cuts 0.07 into
        // the cloth. Step shifts all of them sideways by up to 0.05, which makes the hem ripple
        // between frames.
        body = body.Subtract(Shape::Circle({x + 0.15f, -0.5f + b}, 0.12f));
    }
    p.Part(body, Paint::Radial({-0.15f, 0.3f + b}, 0.8f, c.Shade(0.5f), c.Shade(-0.05f)));
    if (p.look.feature == MonsterFeature::Lantern) {
        // The lantern's light hangs in front.
        p.r.Fill(Shape::Capsule({0.1f, 0.5f + b}, {0.32f, 0.82f + b}, 0.02f).Offset(p.line * 0.4f), kMonsterInk);
        p.r.FillSoft(Shape::Circle({0.34f, 0.84f + b}, 0.1f), Rgba::Hex(0xFFF3A0), p.r.PixelsPerUnit() * 0.06f);
    }
    Eyes(p, {0, 0.12f + b}, 0.15f, 0.1f, Rgba::Hex(0x2A3A6A));
    Mouth(p, {0, -0.08f + b}, 0.07f);
}

void BossDress(const Pose& p) {
    const Rgba horn = Rgba::Hex(0xF4EBD8);
    // The height is the same for every body type and follows the bob. The crown's tip reaches at
    // most 0.62 + 0.03 + 0.3 = 0.95, well inside a boss's view.
    const float top = 0.62f + p.bob;
    for (float side : {-1.0f, 1.0f})
        p.Part(Shape::Polygon({{side * 0.2f, top - 0.12f}, {side * 0.55f, top + 0.25f}, {side * 0.38f, top - 0.2f}}, 0.02f), horn);
    const Shape crown = Shape::Polygon({{-0.22f, top}, {-0.26f, top + 0.26f}, {-0.11f, top + 0.12f}, {0, top + 0.3f}, {0.11f, top + 0.12f},
                                        {0.26f, top + 0.26f}, {0.22f, top}},
                                       0.015f);
    p.Part(crown, Paint::Linear({0, top + 0.3f}, Rgba::Hex(0xFFE27A), {0, top}, Rgba::Hex(0xE0A21A)));
    p.r.Fill(Shape::Circle({0, top + 0.08f}, 0.04f), Rgba::Hex(0xFF3D5A));
}

}  // namespace

void MonsterPainter::Paint(Raster& r, const SpriteLook& look) {
    const float side = static_cast<float>(std::min(r.Width(), r.Height()));
    // A boss is drawn at 0.86 of the scale, so its view extends to 1 / 0.86 = 1.16 units. That
    // margin makes room for the horns, the crown and the glow.
    r.SetView(static_cast<float>(r.Width()) * 0.5f, static_cast<float>(r.Height()) * 0.5f, side * 0.5f * (look.boss ? 0.86f : 1.0f), true);
    // These four tables are read with the same frame index, so they need equal lengths, and the
    // clamp below has to match them. Frame 1 is the low, wide pose with level legs. Frames 0 and 2
    // are the two opposite steps.
    static constexpr float bobs[] = {0.0f, -0.04f, 0.03f};
    static constexpr float squash[] = {1.0f, 1.06f, 0.96f};
    static constexpr float wings[] = {-18.0f, 8.0f, 30.0f};
    static constexpr float steps[] = {1.0f, 0.0f, -1.0f};
    const int f = std::clamp(look.frame, 0, 2);
    // The outline is 0.05 units but at least 1.6 pixels before the boss factors: at side 32 it
    // becomes 1.6 / 16 = 0.1, and from side 64 up 0.05 is enough. The vertical stretch is 2 minus
    // the horizontal one, so 1.06 wide goes with 0.94 high.
    Pose p{r,
           look,
           std::max(0.05f, 1.6f / (side * 0.5f)) * (look.boss ? 1.3f : 1.0f),
           bobs[f],
           squash[f],
           2.0f - squash[f],
           steps[f],
           wings[f],
           look.facing == Facing::Left ? -1.0f : look.facing == Facing::Right ? 1.0f : 0.0f,
           look.facing == Facing::Back};
    if (look.boss) r.FillSoft(Shape::Circle({0, 0}, 0.95f), Rgba::Hex(0xFF4040, 0.18f), side * 0.08f);
    switch (look.body) {
        case MonsterBody::Blob: Blob(p); break;
        case MonsterBody::Bug: Bug(p); break;
        case MonsterBody::Bat: Bat(p); break;
        case MonsterBody::Moth: Moth(p); break;
        case MonsterBody::Bird: Bird(p); break;
        case MonsterBody::Beast: Beast(p); break;
        case MonsterBody::Worm: Worm(p); break;
        case MonsterBody::Golem: Golem(p); break;
        case MonsterBody::Ghost: Ghost(p); break;
    }
    // Has to follow the body, since horns and crown lie over the head.
    if (look.boss) BossDress(p);
}

}  // namespace art
