/*
 * Drives the desktop client with a real engine under SDL's offscreen and dummy drivers, and checks
 * drawing, input, sound and shutdown by their results. A test builds a scene or boots the game,
 * lets the client run a set number of frames, then reads the saved PNG, the widgets or the
 * engine's state. Injected input goes to the client's window, so the client has to be open first;
 * the events take effect once they are pumped and the engine steps. Canvas points become window
 * pixels through the renderer's view, which clicks and colour samples share.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../TempFolder.h"
#include "app/GameApp.h"
#include "engine/Application.h"
#include "engine/AudioClip.h"
#include "engine/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/DesktopClient.h"
#include "platform/SdlEventInjector.h"
#include "platform/SdlRenderer.h"
#include "PlatformTestSupport.h"

using namespace engine;
using namespace platformtest;

namespace {

struct ClientFixture : ::testing::Test {
    // This body runs after the members below are built, so the driver variables are set when the
    // engine already exists but before a test opens a client.
    ClientFixture() { UseOffscreenDrivers(); }
    TempFolder folder;  // tests run side by side: each writes its own files
    // Members are built in the order they are declared: the engine takes its paths from the
    // folder, and the scene comes from the engine. Moving one above what it uses would read an
    // unbuilt object.
    Engine engine{EngineConfig{folder.Path(), folder.Path(), 1, true}};
    Scene& scene = engine.CreateScene("Client");
    std::filesystem::path shot = folder / "client-shot.png";

    void SetUp() override { scene.Activate(); }
    // The window point of a canvas point.
    static std::pair<int, int> Point(const platform::DesktopClient& c, Vec2 canvas) {
        // Needs an open client, since it goes through the renderer. In the 540x960 window the
        // scale is 0.75 and y is flipped, so canvas (360, 300) becomes x = 270 and y = (1280 -
        // 300) * 0.75 = 735.
        const Vec2 p = c.Renderer()->View().CanvasToPixel(canvas);
        return {static_cast<int>(p.x), static_cast<int>(p.y)};
    }
};

TEST_F(ClientFixture, ScreenshotModeRunsTheFramesAndSavesTheLastOne) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    Image& moving = MakeImage(canvas, "Panel", {100, 1100}, {120, 120}, "", Color{1, 0, 0, 1});
    int frames = 0;
    // A local struct can't use the test's local variables directly, so the counter and the image
    // are handed over as pointers.
    struct Mover : Component {
        Image* image = nullptr;
        int* frames = nullptr;
        void Update() override {
            ++*frames;
            image->GetTransform().Translate({4, 0, 0});
        }
    };
    auto& mover = canvas.AddComponent<Mover>();
    mover.image = &moving;
    mover.frames = &frames;

    platform::ClientOptions options;
    options.frames = 30;
    options.screenshot = shot;
    platform::DesktopClient client(options);
    ASSERT_EQ(client.Run(engine), 0) << client.Error();
    // The scene's own count and the client's count must agree: one engine update for each frame
    // the client runs.
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(client.FramesRun(), 30u);
    EXPECT_FALSE(client.SoundOpen()) << "screenshot runs stay silent";

    const DecodedPng png = DecodePng(ReadFile(shot));
    ASSERT_TRUE(png.error.empty()) << png.error;
    EXPECT_EQ(png.width, 540);
    EXPECT_EQ(png.height, 960);
    // 30 steps of 4 units: the panel stands at x = 220 in the last frame, no longer at 100.
    auto at = [&](Vec2 c) {
        const Vec2 p = client.Renderer()->View().CanvasToPixel(c);
        return Split(png.At(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    EXPECT_TRUE(Near(at({220, 1100}), Rgb{255, 0, 0}));
    // The panel is 120 wide, so at 220 it covers x from 160 to 280 and leaves its starting point
    // at 100 uncovered.
    EXPECT_FALSE(Near(at({100, 1100}), Rgb{255, 0, 0}, 60));
}

TEST_F(ClientFixture, ClosingTheWindowQuitsThroughTheApplication) {
    platform::DesktopClient client;
    ASSERT_TRUE(client.Open(engine)) << client.Error();
    // The close event is queued before Run starts and no frame count is set here, so the loop has
    // to pick the event up and pass it on to the application.
    platform::SdlEventInjector(*client.Window()).CloseWindow();
    EXPECT_EQ(client.Run(engine), 0);
    EXPECT_TRUE(engine.App().QuitRequested());
}

TEST_F(ClientFixture, MouseClicksReachButtonsAndKeysReachTheEngine) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    Image& face = MakeImage(canvas, "Button", {360, 300}, {300, 100}, "btn_blue");
    int clicks = 0;
    face.Owner().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    bool escapeSeen = false;
    struct KeyWatch : Component {
        bool* seen = nullptr;
        void Update() override {
            // The flag is only ever set, so the test can check it after the run whichever of the
            // frames saw the key go down.
            if (Engine::Current().Keys().GetKeyDown(KeyCode::Escape)) *seen = true;
        }
    };
    canvas.AddComponent<KeyWatch>().seen = &escapeSeen;

    platform::ClientOptions options;
    options.frames = 3;
    platform::DesktopClient client(options);
    ASSERT_TRUE(client.Open(engine)) << client.Error();
    engine.Step();  // the first frame sets the view
    const platform::SdlEventInjector inject(*client.Window());
    const auto [x, y] = Point(client, {360, 300});
    inject.Click(x, y);
    // The button covers y from 250 to 350, so a click at 700 misses it and the count must stay at
    // one.
    const auto [ox, oy] = Point(client, {360, 700});
    inject.Click(ox, oy);  // beside the button
    inject.Key("Escape");
    ASSERT_EQ(client.Run(engine), 0) << client.Error();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(escapeSeen);

    // A touch is a press too; fingers are placed across the window from 0 to 1.
    const float fx = static_cast<float>(x) / 540.0f, fy = static_cast<float>(y) / 960.0f;
    // Down and up carry the same finger id, which makes them one press. With x = 270 and y = 735
    // the finger lands at about (0.5, 0.766), the same spot as the first click.
    inject.FingerDown(7, fx, fy);
    inject.FingerUp(7, fx, fy);
    // The run is over, so the test does a frame's work by hand: the input is pumped first, then
    // the step lets the button act on it.
    client.PumpInput(engine);
    engine.Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClientFixture, WindowedRunsPlayThroughTheSoundDevice) {
    platform::DesktopClient client;
    ASSERT_TRUE(client.Open(engine)) << client.Error();
    ASSERT_TRUE(client.SoundOpen()) << "the dummy sound driver is always there";
    auto clip = std::make_shared<AudioClip>("tone", 5.0);
    clip->sampleRate = 8000;
    clip->channels = 1;
    // 40000 samples at 8000 a second on one channel fill the 5 seconds given to the clip, so it
    // can't run out before the checks.
    clip->samples.assign(40000, 0.1f);
    const VoiceId voice = engine.Audio().Start(clip, {});
    EXPECT_TRUE(engine.Audio().IsPlaying(voice));
    engine.Audio().Stop(voice);
    EXPECT_FALSE(engine.Audio().IsPlaying(voice));
    // Detaching must close the sound and take the renderer off the engine, which outlives this
    // client.
    client.Detach();
    EXPECT_FALSE(client.SoundOpen());
    EXPECT_EQ(engine.GetRenderer(), nullptr);
}

TEST_F(ClientFixture, TypedTextGoesToTheFocusedField) {
    SceneObject& canvas = MakeCanvas(scene, "Canvas", 0);
    Image& box = MakeImage(canvas, "Field", {360, 640}, {400, 80}, "panel");
    auto& field = box.Owner().AddComponent<InputField>();
    field.SetTextComponent(&MakeLabel(box.Owner(), "Text", {360, 640}, {380, 70}, "", 30, Color::Black()));
    platform::ClientOptions options;
    options.frames = 2;
    platform::DesktopClient client(options);
    ASSERT_TRUE(client.Open(engine)) << client.Error();
    const platform::SdlEventInjector inject(*client.Window());
    inject.Text("ignored");  // no field has the focus yet
    // This uses up the first text while nothing has the focus. Left in the queue, it would arrive
    // after Focus and end up in the field.
    client.PumpInput(engine);
    engine.Step();
    field.Focus();
    // Two separate text events, the first made of multi-byte characters: the field must keep them
    // whole and append them in order.
    inject.Text("플레이어");
    inject.Text("1");
    ASSERT_EQ(client.Run(engine), 0);
    EXPECT_EQ(field.GetText(), "플레이어1");
}

TEST_F(ClientFixture, TheIntroSceneShowsItsTitleAndStartButton) {
    const std::filesystem::path data = folder / "client-intro";
    std::filesystem::create_directories(data);
    GameOptions o;
    o.dataDir = data;
    o.assetsDir = std::filesystem::path(BRASSHOLD_SOURCE_DIR) / "assets";
    o.seed = 7;
    o.headless = false;
    GameApp app(o);
    platform::ClientOptions options;
    options.frames = 90;
    options.screenshot = shot;
    platform::DesktopClient client(options);
    ASSERT_TRUE(client.Open(app.Engine())) << client.Error();
    app.Boot();
    ASSERT_EQ(client.Run(app.Engine()), 0) << client.Error();
    // The picture is already saved, so the game can quit here; only the client's view is still
    // needed, to find the pixels.
    app.Quit();
    const DecodedPng png = DecodePng(ReadFile(shot));
    ASSERT_TRUE(png.error.empty()) << png.error;
    auto at = [&](Vec2 c) {
        const Vec2 p = client.Renderer()->View().CanvasToPixel(c);
        return Split(png.At(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    // The intro's start button is a blue button; the title is white text on a dark backdrop.
    const Rgb button = at({300, 300});
    // Comparing blue with red, instead of asking for an exact colour, leaves room for shading on
    // the button.
    EXPECT_GT(button.b, button.r + 60);
    int white = 0;
    // Steps of 2 units are 1.5 pixels at this scale, so no pixel is counted twice. The grid has 40
    // rows of 300 points, and more than 300 of those 12000 must be white.
    for (float y = 860; y < 940; y += 2)
        for (float x = 60; x < 660; x += 2) {
            const Rgb c = at({x, y});
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    EXPECT_GT(white, 300) << "the title's letters";
}

}  // namespace
