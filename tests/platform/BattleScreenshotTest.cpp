#include <gtest/gtest.h>

#include <filesystem>

#include "../TempFolder.h"
#include "app/BattleSession.h"
#include "battle/bots/BattleDriver.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/bots/GreedyBot.h"
#include "battle/tanks/TankBlock.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "platform/DesktopClient.h"
#include "platform/SdlRenderer.h"
#include "art/SpriteLookTable.h"
#include "engine/ui/Image.h"
#include "PlatformTestSupport.h"

using namespace platformtest;

namespace {

// A battle played by the greedy bot for 20 seconds, in the window under the offscreen driver, and
// what its last frame shows to a player: checked by sampling the picture where the game says
// things are, never against a stored picture.
TEST(BattleScreenshot, BattleInProgressShowsGridTanksMonstersAndSp) {
    UseOffscreenDrivers();
    const TempFolder dir;
    BattleSetup setup;
    setup.chapterIndex = 0;
    setup.seed = 2;
    setup.dataDir = dir / "profile";
    setup.assetsDir = std::filesystem::path(BRASSHOLD_SOURCE_DIR) / "assets";
    BattleSession session(setup);
    std::string error;
    ASSERT_TRUE(session.Start(std::make_unique<GreedyBot>(), error)) << error;

    platform::ClientOptions options;
    options.frames = 1200;
    options.screenshot = dir / "battle.png";
    platform::DesktopClient client(options);
    engine::Engine& engine = engine::Engine::Current();
    ASSERT_EQ(client.Run(engine), 0) << client.Error();
    const DecodedPng png = DecodePng(ReadFile(options.screenshot));
    ASSERT_TRUE(png.error.empty()) << png.error;
    ASSERT_EQ(png.width, 540);
    ASSERT_EQ(png.height, 960);
    const platform::Letterbox& view = client.Renderer()->View();
    // Pixels of a canvas rectangle that differ from the colour at its reference point.
    auto busy = [&](engine::Rect r, engine::Vec2 reference) {
        const engine::Vec2 rp = view.CanvasToPixel(reference);
        const Rgb ref = Split(png.At(static_cast<int>(rp.x), static_cast<int>(rp.y)));
        const engine::Vec2 a = view.CanvasToPixel({r.min.x, r.max.y}), b = view.CanvasToPixel({r.max.x, r.min.y});
        int n = 0;
        for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(png.height, static_cast<int>(b.y)); ++y)
            for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(png.width, static_cast<int>(b.x)); ++x)
                n += !Near(Split(png.At(x, y)), ref, 40);
        return n;
    };

    // The grid: every empty block shows the same tile; at least one block holds a tank, which
    // covers most of its tile with other colours.
    BattleDriver& driver = *session.Driver();
    int tanks = 0;
    Rgb emptyTile{-1, -1, -1};
    for (const BattleDriver::BlockView& b : driver.Blocks()) {
        TankBlock* block = driver.FindBlock(b.column, b.row);
        ASSERT_NE(block, nullptr);
        const engine::Vec2 centre = BattleDriver::BlockPoint(*block);
        const engine::Vec2 p = view.CanvasToPixel(centre);
        const Rgb at = Split(png.At(static_cast<int>(p.x), static_cast<int>(p.y)));
        if (b.tankIndex < 0) {
            if (emptyTile.r < 0) emptyTile = at;
            EXPECT_TRUE(Near(at, emptyTile, 8)) << "empty block " << b.column << "," << b.row;
            continue;
        }
        ++tanks;
        const engine::Rect r{{centre.x - 30, centre.y - 30}, {centre.x + 30, centre.y + 30}};
        const engine::Vec2 edge{centre.x - 38, centre.y + 38};  // the tile's own colour, beside the tank
        EXPECT_GT(busy(r, edge), 1200) << "tank on block " << b.column << "," << b.row;
    }
    EXPECT_GE(tanks, 1);
    EXPECT_GE(emptyTile.r, 0) << "the grid has free blocks left";

    // Monsters on the road: each living one shows its body colour where its walk picture is.
    int monsters = 0;
    for (EnemyTank* enemy : engine.FindObjectsOfType<EnemyTank>()) {
        if (enemy->isDead()) continue;
        for (engine::Image* frame : enemy->Owner().GetComponentsInChildren<engine::Image>()) {
            if (!frame->IsActiveAndEnabled() || frame->SpriteName().rfind("enemy_", 0) != 0) continue;
            const platform::Rgba body = platform::SpriteLookTable::Find(frame->GetSprite().atlas, frame->SpriteName()).base;
            const Rgb want{static_cast<int>(body.r * 255), static_cast<int>(body.g * 255), static_cast<int>(body.b * 255)};
            const engine::Rect r = engine::UiTree::CanvasRect(frame->Owner());
            const engine::Vec2 a = view.CanvasToPixel({r.min.x, r.max.y}), b = view.CanvasToPixel({r.max.x, r.min.y});
            int n = 0;
            for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(png.height, static_cast<int>(b.y)); ++y)
                for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(png.width, static_cast<int>(b.x)); ++x)
                    n += Near(Split(png.At(x, y)), want, 50);
            EXPECT_GT(n, 40) << enemy->Owner().Name() << " " << frame->SpriteName();
            ++monsters;
        }
    }
    EXPECT_GE(monsters, 1);

    // The SP amount: its digits are drawn in its box.
    const engine::Text* sp = nullptr;
    for (engine::Text* t : engine.FindObjectsOfType<engine::Text>())
        if (t->Owner().Name() == "SpareSP") sp = t;
    ASSERT_NE(sp, nullptr);
    EXPECT_FALSE(sp->GetText().empty());
    const engine::Rect spRect = engine::UiTree::CanvasRect(sp->Owner());
    EXPECT_GT(busy(spRect, {spRect.min.x + 2, spRect.min.y + 2}), 150) << "SP " << sp->GetText();
}

}  // namespace
