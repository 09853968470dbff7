/*
 * Checks how a 720x1280 canvas is fitted into windows of other shapes, and that points convert
 * between canvas and pixels in both directions.
 */
#include <gtest/gtest.h>

#include "platform/Letterbox.h"

using platform::Letterbox;

namespace {

struct Case {
    int w, h;
    float scale, offsetX, offsetY;
};

TEST(Letterbox, FitsTheCanvasAndCentresIt) {
    // The scale is the smaller of w / 720 and h / 1280, and the space left over is halved. For
    // 800x400 that is 400 / 1280 = 0.3125; the canvas is then 225 pixels wide, and (800 - 225) / 2
    // = 287.5.
    const Case cases[] = {
        {540, 960, 0.75f, 0, 0},         // the default window: exact fit
        {720, 1280, 1.0f, 0, 0},
        {1080, 1920, 1.5f, 0, 0},        // a high-DPI window of the default size
        {800, 400, 0.3125f, 287.5f, 0},  // landscape: bars left and right
        {540, 1200, 0.75f, 0, 120},      // tall: bars above and below
    };
    for (const Case& c : cases) {
        const Letterbox lb(c.w, c.h);
        EXPECT_FLOAT_EQ(lb.Scale(), c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.OffsetX(), c.offsetX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(lb.OffsetY(), c.offsetY) << c.w << "x" << c.h;
    }
}

TEST(Letterbox, CanvasOriginIsBottomLeftAndConversionsRoundTrip) {
    const Letterbox lb(540, 1200);
    EXPECT_FLOAT_EQ(lb.CanvasToPixel({0, 0}).y, 1080.0f);  // bottom of the canvas area
    EXPECT_FLOAT_EQ(lb.CanvasToPixel({0, 1280}).y, 120.0f);
    for (engine::Vec2 p : {engine::Vec2{0, 0}, engine::Vec2{360, 640}, engine::Vec2{719.5f, 3}}) {
        const engine::Vec2 back = lb.PixelToCanvas(lb.CanvasToPixel(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
    EXPECT_TRUE(lb.InsideCanvas({270, 600}));
    EXPECT_FALSE(lb.InsideCanvas({270, 60})) << "on the bar above";
}

TEST(Letterbox, DegenerateOutputStaysFinite) {
    // Going back to the canvas undoes the scale, so a scale of 0 from an empty window would give
    // infinite or NaN coordinates.
    const Letterbox lb(0, 0);
    EXPECT_GT(lb.Scale(), 0.0f);
    const engine::Vec2 c = lb.PixelToCanvas({0, 0});
    EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y));
}

}  // namespace
