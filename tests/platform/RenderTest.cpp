/*
 * Builds small scenes, draws them through the SDL renderer into an offscreen picture and checks
 * single pixels or counts of pixels. Positions are given in canvas units, a 720x1280 space with y
 * pointing up, while the fixture's target has 540x960 pixels, so one unit is 0.75 pixel. The At
 * and CountDifferent helpers take canvas positions together with the renderer whose view maps
 * them. Each test places its objects first, then steps the engine and samples the frame it gets
 * back.
 */
#include <gtest/gtest.h>

#include "engine/ui/Camera.h"
#include "engine/ui/ScrollView.h"
#include "platform/OffscreenCanvas.h"
#include "platform/SdlRenderer.h"
#include "PlatformTestSupport.h"

using namespace engine;
using namespace platformtest;

namespace {

const Rgb kRed{230, 40, 40}, kGreen{40, 200, 60}, kBlue{40, 80, 230}, kWhite{255, 255, 255};
Color ToColor(Rgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

// Holds one engine, one active scene and one offscreen target per test. The member order matters:
// scene refers into engine, and renderer is built from target's SDL renderer, so target has to be
// constructed before it and destroyed after it.
struct RenderFixture : ::testing::Test {
    RenderFixture() { UseOffscreenDrivers(); }
    Engine engine{EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    Scene& scene = engine.CreateScene("Render");
    platform::OffscreenCanvas target{540, 960};
    platform::SdlRenderer renderer{target.Renderer()};

    void SetUp() override {
        ASSERT_TRUE(target.Ok()) << target.Error();
        scene.Activate();
    }
    // Runs one engine step with the fixture's renderer attached and returns the pixels. A later
    // change to the scene shows only in a new call, so tests that alter objects call this again.
    platform::Frame Frame() {
        engine.SetRenderer(&renderer);
        engine.Step();
        return target.Read();
    }
};

// Colours run along diagonals through (row + col) % 3, so a swapped row order or a shifted column
// puts a wrong colour under some sample: the top row is red, green, blue and the next one green,
// blue, red.
TEST_F(RenderFixture, GridOfImagesShowsEachColourAndSpriteWhereItStands) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    const Rgb colours[] = {kRed, kGreen, kBlue};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            MakeImage(canvas, "Cell", {160.0f + col * 200.0f, 900.0f - row * 200.0f}, {160, 160}, "", ToColor(colours[(row + col) % 3]));
    MakeImage(canvas, "Blue button", {200, 200}, {240, 100}, "common_button_blue_square2");
    MakeImage(canvas, "Tank", {520, 200}, {140, 140}, "char_7");
    const platform::Frame f = Frame();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_TRUE(Near(At(f, renderer, {160.0f + col * 200.0f, 900.0f - row * 200.0f}), colours[(row + col) % 3]))
                << "cell " << row << "," << col;
    // Between cells the canvas shows through.
    EXPECT_FALSE(Near(At(f, renderer, {260, 900}), kRed, 40));
    // The sprite has its own shading, so the test compares channels instead of asking for one
    // exact colour.
    const Rgb button = At(f, renderer, {200, 190});
    EXPECT_GT(button.b, button.r + 80) << "a blue button is blue";
    // No image reaches (40, 40), which makes it the reference for the bare canvas. The counted
    // area is exactly the tank's rectangle, 520 ± 70 by 200 ± 70.
    const Rgb canvasBase = At(f, renderer, {40, 40});
    EXPECT_GT(CountDifferent(f, renderer, {450, 130}, {590, 270}, canvasBase), 3000) << "the tank is drawn";
}

TEST_F(RenderFixture, HigherSortOrderAndLaterSiblingsDrawOnTop) {
    SceneObject& top = MakeCanvas(scene, "Top", 5);
    SceneObject& bottom = MakeCanvas(scene, "Bottom", 1);  // created later, but lower
    MakeImage(top, "A", {360, 640}, {200, 200}, "", ToColor(kRed));
    MakeImage(bottom, "B", {360, 640}, {400, 400}, "", ToColor(kBlue));
    Image& first = MakeImage(bottom, "First", {200, 200}, {100, 100}, "", ToColor(kGreen));
    MakeImage(bottom, "Second", {200, 200}, {100, 100}, "", ToColor(kWhite));
    platform::Frame f = Frame();
    // Both squares cover the centre, where sort order 5 beats 1 although that canvas was created
    // first. At x = 500 only the blue one is left, as red ends at 460 and blue at 560.
    EXPECT_TRUE(Near(At(f, renderer, {360, 640}), kRed));
    EXPECT_TRUE(Near(At(f, renderer, {500, 640}), kBlue));
    EXPECT_TRUE(Near(At(f, renderer, {200, 200}), kWhite));
    // Sibling order alone decides between two images of one canvas, so moving the green one to the
    // end must bring it above the white one in the next frame.
    first.Owner().SetAsLastSibling();
    f = Frame();
    EXPECT_TRUE(Near(At(f, renderer, {200, 200}), kGreen));
}

// With the camera at its default position, world (1, 2) lands at 360 + 100 and 640 + 200. The unit
// therefore spans x 410 to 510 and the red cover 460 to 500: 430 shows the unit alone, 480 the
// cover, and 530 neither.
TEST_F(RenderFixture, WorldObjectsShowThroughTheCameraBelowCanvases) {
    SceneObject& cam = scene.CreateRoot("Main Camera");
    cam.GetTransform().SetLocalPosition(Camera::kDefaultPosition);
    cam.AddComponent<Camera>();
    SceneObject& unit = scene.CreateRoot("Unit");
    unit.GetTransform().SetLocalPosition({1, 2, 0});  // canvas (460, 840)
    unit.GetTransform().SetSize({1, 1});              // 100 canvas units
    unit.AddComponent<Image>(AtlasSprite{"", ""}).SetColor(ToColor(kGreen));
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    MakeImage(canvas, "Cover", {480, 840}, {40, 40}, "", ToColor(kRed));
    const platform::Frame f = Frame();
    EXPECT_TRUE(Near(At(f, renderer, {430, 840}), kGreen));
    EXPECT_TRUE(Near(At(f, renderer, {480, 840}), kRed)) << "screen canvases cover world objects";
    EXPECT_FALSE(Near(At(f, renderer, {530, 840}), kGreen)) << "the object is 100 units wide";
}

TEST_F(RenderFixture, ScrollViewClipsItsContent) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    // The view is almost transparent, so the samples show the content or the background and not
    // the view itself. It spans x 210 to 510 and y 490 to 790, while the content reaches 150 units
    // further on each side.
    Image& view = MakeImage(canvas, "View", {360, 640}, {300, 300}, "", Color{0, 0, 0, 0.01f});
    auto& scroll = view.Owner().AddComponent<ScrollView>();
    Image& content = MakeImage(view.Owner(), "Content", {360, 640}, {600, 600}, "", ToColor(kGreen));
    scroll.SetContent(&content.Owner());
    const platform::Frame f = Frame();
    EXPECT_TRUE(Near(At(f, renderer, {360, 640}), kGreen));
    // Lies 5 units inside the right edge and 15 below the top edge, so a clip rectangle that is
    // too small fails here, just as one that is too large fails at the two points outside.
    EXPECT_TRUE(Near(At(f, renderer, {505, 775}), kGreen));
    EXPECT_FALSE(Near(At(f, renderer, {530, 640}), kGreen, 40)) << "outside the viewport";
    EXPECT_FALSE(Near(At(f, renderer, {360, 810}), kGreen, 40));
}

// Covers the three fill methods. The bar spans x 160 to 560, so a quarter ends at 260, between the
// samples at 200 and 300. The gauge spans y 400 to 800 and fills from the bottom up to 600. The
// radial quarter covers the upper right of the clock, so the upper left and lower right samples
// must stay free of blue.
TEST_F(RenderFixture, FillDrawsOnlyTheFilledPart) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    Image& bar = MakeImage(canvas, "Bar", {360, 900}, {400, 60}, "", ToColor(kRed));
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.25f);
    Image& gauge = MakeImage(canvas, "Gauge", {360, 600}, {60, 400}, "bar_fill", ToColor(kGreen));
    gauge.SetFillMethod(Image::FillMethod::Vertical);
    gauge.SetFillAmount(0.5f);
    Image& clock = MakeImage(canvas, "Clock", {360, 250}, {200, 200}, "", ToColor(kBlue));
    clock.SetFillMethod(Image::FillMethod::Radial);
    clock.SetFillAmount(0.25f);
    const platform::Frame f = Frame();
    EXPECT_TRUE(Near(At(f, renderer, {200, 900}), kRed));
    EXPECT_FALSE(Near(At(f, renderer, {300, 900}), kRed, 40));
    EXPECT_GT(At(f, renderer, {360, 480}).g, 150) << "the lower half of the gauge";
    EXPECT_LT(At(f, renderer, {360, 720}).g, 100) << "the upper half is empty";
    EXPECT_TRUE(Near(At(f, renderer, {400, 300}), kBlue)) << "a quarter clockwise from the top";
    EXPECT_FALSE(Near(At(f, renderer, {320, 300}), kBlue, 40));
    EXPECT_FALSE(Near(At(f, renderer, {400, 200}), kBlue, 40));
}

// Uses three separate ways to hide an image: an inactive object, a disabled component and a colour
// with zero alpha. Each must leave the plain canvas colour at its centre.
TEST_F(RenderFixture, HiddenAndTransparentElementsDrawNothing) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    MakeImage(canvas, "Off", {200, 200}, {100, 100}, "", ToColor(kRed)).Owner().SetActive(false);
    MakeImage(canvas, "Disabled", {400, 200}, {100, 100}, "", ToColor(kRed)).SetEnabled(false);
    MakeImage(canvas, "Clear", {600, 200}, {100, 100}, "btn_blue", Color{1, 1, 1, 0});
    const platform::Frame f = Frame();
    const Rgb base = At(f, renderer, {40, 40});
    for (float x : {200.0f, 400.0f, 600.0f}) EXPECT_TRUE(Near(At(f, renderer, {x, 200}), base)) << x;
}

// A bar of 300x20 turned by 90 degrees spans y 490 to 790 and only x 350 to 370. The point (480,
// 640) would be red if the turn were ignored.
TEST_F(RenderFixture, TurnedImageTurnsAboutItsPivot) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    Image& bar = MakeImage(canvas, "Bar", {360, 640}, {300, 20}, "", ToColor(kRed));
    bar.GetTransform().SetLocalEuler({0, 0, 90});
    const platform::Frame f = Frame();
    EXPECT_TRUE(Near(At(f, renderer, {360, 760}), kRed));
    EXPECT_FALSE(Near(At(f, renderer, {480, 640}), kRed, 40));
}

TEST_F(RenderFixture, KoreanAndEnglishLabelsDrawTheirGlyphs) {
    // Without a font that has Hangul the pixel counts below would say nothing about the renderer,
    // so the test stops here and prints the font's note.
    ASSERT_TRUE(renderer.Font().hangul) << renderer.Font().note;
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    MakeLabel(canvas, "English", {360, 1000}, {600, 80}, "Wave 12 START", 48);
    MakeLabel(canvas, "Korean1", {360, 800}, {600, 80}, "가나다라마", 48);
    MakeLabel(canvas, "Korean2", {360, 600}, {600, 80}, "전투시작합", 48);
    MakeLabel(canvas, "Red", {360, 400}, {600, 80}, "<color=#FF0000>빨강</color> white", 48);
    const platform::Frame f = Frame();
    const Rgb base = At(f, renderer, {40, 40});
    const int english = CountDifferent(f, renderer, {60, 960}, {660, 1040}, base);
    const int korean = CountDifferent(f, renderer, {60, 760}, {660, 840}, base);
    EXPECT_GT(english, 1500);
    EXPECT_GT(korean, 1500);
    // Five missing-glyph boxes would look alike; real syllables differ from each other.
    int differ = 0;
    // The two Korean labels have equal size and syllable count and stand 200 units apart, so
    // subtracting 200 from y compares the same spot in both. The steps of 2 give 35 * 300 = 10500
    // pairs, of which more than 400 must differ.
    for (float y = 765; y < 835; y += 2)
        for (float x = 60; x < 660; x += 2)
            if (!Near(At(f, renderer, {x, y}), At(f, renderer, {x, y - 200}), 60)) ++differ;
    EXPECT_GT(differ, 400);
    // The coloured run is red; the rest stays white.
    int red = 0, white = 0;
    for (float y = 370; y < 430; y += 1)
        for (float x = 60; x < 660; x += 1) {
            const Rgb c = At(f, renderer, {x, y});
            red += c.r > 200 && c.g < 80 && c.b < 80;
            white += c.r > 220 && c.g > 220 && c.b > 220;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 200);
}

// Guards the reuse of drawn texts between frames. The first frame renders at least the 20 labels
// and the counter, the second renders nothing, and after one change only that one text is drawn
// again.
TEST_F(RenderFixture, UnchangedTextsAreNotRenderedAgain) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    for (int i = 0; i < 20; ++i) MakeLabel(canvas, "Label", {360, 100.0f + i * 50.0f}, {600, 50}, "라벨 " + std::to_string(i), 30);
    Text& counter = MakeLabel(canvas, "Counter", {360, 1200}, {600, 50}, "0", 30);
    Frame();
    EXPECT_GE(renderer.LastStats().textsRendered, 21u);
    Frame();
    EXPECT_EQ(renderer.LastStats().textsRendered, 0u);
    EXPECT_EQ(renderer.LastStats().spritesPainted, 0u);
    counter.SetText("1");
    Frame();
    EXPECT_EQ(renderer.LastStats().textsRendered, 1u);
}

// The height limits the scale: 400 / 1280 = 0.3125, which makes the canvas 720 * 0.3125 = 225
// pixels wide and leaves 287.5 on each side. The samples at x = 50 and 750 fall into those bars.
// This test reads output pixels directly, not canvas positions.
TEST_F(RenderFixture, WideOutputIsLetterBoxed) {
    platform::OffscreenCanvas wide{800, 400};
    platform::SdlRenderer r{wide.Renderer()};
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    MakeImage(canvas, "Full", {360, 640}, {720, 1280}, "", ToColor(kRed));
    engine.SetRenderer(&r);
    engine.Step();
    const platform::Frame f = wide.Read();
    EXPECT_FLOAT_EQ(r.View().Scale(), 400.0f / 1280.0f);
    EXPECT_TRUE(Near(Split(f.At(400, 200)), kRed));
    EXPECT_TRUE(Near(Split(f.At(50, 200)), Rgb{10, 12, 16}, 4)) << "a bar beside the canvas";
    EXPECT_TRUE(Near(Split(f.At(750, 200)), Rgb{10, 12, 16}, 4));
}

}  // namespace
