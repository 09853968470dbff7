// What the battle screen draws, read from the frame's draw list (sprites, texts, colours and
// rectangles) region by region: firmer than pixels where the question is what is shown where.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../battle/BattleSceneFixture.h"
#include "../TempFolder.h"
#include "app/BattleSession.h"
#include "battle/bots/GreedyBot.h"
#include "battle/tanks/MyTankController.h"
#include "battle/enemies/EnemyTank.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "platform/SceneDrawList.h"

namespace {

// One line per element drawn inside `region` (canvas units): its sprite or text, colour and place.
std::vector<std::string> DrawnIn(const engine::Engine& eng, engine::Rect region) {
    std::vector<platform::DrawItem> items;
    platform::SceneDrawList::Collect(eng, items);
    std::vector<std::string> out;
    for (const platform::DrawItem& item : items) {
        // An element belongs to the region that holds its centre, so one that merely reaches over
        // the edge is left out.
        const engine::Vec2 c{(item.rect.min.x + item.rect.max.x) * 0.5f, (item.rect.min.y + item.rect.max.y) * 0.5f};
        if (c.x < region.min.x || c.x > region.max.x || c.y < region.min.y || c.y > region.max.y) continue;
        std::ostringstream line;
        engine::Color colour;
        if (item.image) {
            line << "image " << item.image->SpriteName();
            colour = item.image->GetColor();
        } else {
            line << "text \"" << item.text->GetText() << "\"";
            colour = item.text->GetColor();
        }
        line.precision(3);
        // Colours are rounded to three digits and places cut to whole units, so tiny float
        // differences do not make two equal pictures differ.
        line << " colour " << colour.r << "," << colour.g << "," << colour.b << "," << colour.a << " at "
             << static_cast<int>(item.rect.min.x) << "," << static_cast<int>(item.rect.min.y) << " flip " << item.flipX;
        out.push_back(line.str());
    }
    return out;
}

// The top bar of the 720 x 1280 canvas: SP, wave label and bar, monster counter, tank count panel.
constexpr engine::Rect kTopBar{{0, 1060}, {720, 1280}};

TEST_F(BattleSceneTest, TryAgainAfterALossShowsTheTopBarOfAFreshBattle) {
    // Wave 1 is one monster; after the rest, wave 2 floods the road to the loss.
    std::string script = "1,1,0,0\n";
    // Ten lines of ten monsters each put 100 on the road during wave 2.
    for (int second = 1; second <= 10; ++second) script += "2," + std::to_string(second) + ",0;0;0;0;0;0;0;0;0;0,0;0;0;0;0;0;0;0;0;0\n";
    SetChapter(script);
    Enter();
    ASSERT_TRUE(WaitForPlay());
    // Taken as soon as play begins. The picture after the retry is taken at the same moment, as
    // the bar changes while a battle runs.
    const std::vector<std::string> fresh = DrawnIn(eng, kTopBar);
    // Two empty lists would be equal, and the comparison at the end would prove nothing.
    ASSERT_FALSE(fresh.empty());

    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 60 * 120)) << "the flood ends the battle";
    ASSERT_FALSE(Game().result().isSuccess);
    EXPECT_EQ(Ui().waveText(), "WAVE 2");
    EXPECT_NE(DrawnIn(eng, kTopBar), fresh) << "the lost battle's bar differs, or the test shows nothing";

    Game().OnEvent_Retry();
    // Seeing E_READY first shows that the battle has started over before play is awaited.
    ASSERT_TRUE(StepUntil([&] { return Game().gameState() == State::E_READY; }, 600));
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(DrawnIn(eng, kTopBar), fresh);
    EXPECT_FALSE(Ui().warningPlaying());
}

// The first image drawn with `sprite`, or none.
const platform::DrawItem* Drawn(const engine::Engine& eng, const std::string& sprite, std::vector<platform::DrawItem>& items) {
    // The returned pointer leads into `items`, which each call clears and refills. Copy what is
    // needed before calling again with the same vector.
    items.clear();
    platform::SceneDrawList::Collect(eng, items);
    for (const platform::DrawItem& item : items)
        if (item.image && item.image->SpriteName() == sprite) return &item;
    return nullptr;
}

// Rectangles that only share an edge do not overlap: one ending at x = 100 and one starting there
// give 100 < 100, which is false.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(BattleSceneTest, TheOpenTankCountPanelLeavesTheMonsterCounterInSightAndItsArrowPointsBack) {
    // The only monster is due at 200, long after this test is over, so no fight disturbs the
    // screen.
    SetChapter("1,200,0,0\n");
    Enter();
    ASSERT_TRUE(WaitForPlay());
    std::vector<platform::DrawItem> items;
    const platform::DrawItem* arrow = Drawn(eng, "icon_arrow", items);
    ASSERT_NE(arrow, nullptr);
    // Only the change of direction is tested, so the arrow's picture may point either way to begin
    // with.
    const bool closedFlip = arrow->flipX;

    Ui().OnButtonDown_TankCountPanel();
    // Gives the panel time to open before its place is read.
    RunFor(0.5);
    ASSERT_TRUE(Ui().bShowtankCountPanel());
    const platform::DrawItem* panel = Drawn(eng, "common_panel", items);
    ASSERT_NE(panel, nullptr);
    // Copied because the next search refills `items` and leaves `panel` dangling.
    const engine::Rect panelRect = panel->rect;
    const platform::DrawItem* skull = Drawn(eng, "icon_monster", items);
    ASSERT_NE(skull, nullptr);
    EXPECT_FALSE(Overlap(panelRect, skull->rect)) << "the skull is covered by the open panel";
    arrow = Drawn(eng, "icon_arrow", items);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(arrow->flipX, closedFlip) << "the arrow turns to point the panel shut";
}

TEST_F(BattleSceneTest, AFlyingMonstersHpBarIsDrawnJustAboveItAndAWalkersJustBelow) {
    SetChapter("1,1,0;2,0;0\n");  // a slime and a bat
    Enter();
    ASSERT_TRUE(WaitForPlay());
    RunFor(3);
    std::vector<platform::DrawItem> items;
    platform::SceneDrawList::Collect(eng, items);
    // Counts the units looked at, so the test cannot pass with an empty road or a dead monster
    // skipped.
    int checked = 0;
    for (EnemyTank* unit : eng.FindObjectsOfType<EnemyTank>()) {
        if (unit->isDead()) continue;
        const platform::DrawItem* picture = nullptr;
        const platform::DrawItem* bar = nullptr;
        for (const platform::DrawItem& item : items) {
            // The list is flat, so a picture and a bar are matched to their unit by ownership;
            // otherwise the slime could be measured against the bat's bar.
            if (!item.image || !item.image->Owner().IsChildOf(unit->Owner())) continue;
            // rfind with position 0 tests for the prefix only, so it accepts the picture of either
            // monster.
            if (item.image->SpriteName().rfind("enemy_", 0) == 0) picture = &item;
            if (item.image->SpriteName() == "hpbar_bg") bar = &item;
        }
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(bar, nullptr);
        const float barY = (bar->rect.min.y + bar->rect.max.y) * 0.5f;
        const float pictureX = (picture->rect.min.x + picture->rect.max.x) * 0.5f;
        EXPECT_NEAR((bar->rect.min.x + bar->rect.max.x) * 0.5f, pictureX, 1.0f);
        if (unit->monsterInfo().bFlying) {
            // y grows upwards, so max.y is the top. For a picture from 100 to 160 a flyer's bar
            // must be centred between 150 and 180, and a walker's between 80 and 110.
            EXPECT_GT(barY, picture->rect.max.y - 10) << "a flyer's bar over its head";
            EXPECT_LT(barY, picture->rect.max.y + 20);
        } else {
            EXPECT_LT(barY, picture->rect.min.y + 10) << "a walker's bar at its feet";
            EXPECT_GT(barY, picture->rect.min.y - 20);
        }
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

TEST(BattleDrawList, DamageNumbersInACrowdedFrameStayOnTheScreenApartAndOffTheGrid) {
    // Declared before the session and so destroyed after it, since the session's profile lies in
    // this folder.
    const TempFolder dir;
    BattleSetup setup;
    setup.chapterIndex = 2;
    setup.seed = 2;
    setup.dataDir = dir / "profile";
    setup.assetsDir = std::filesystem::path(BRASSHOLD_SOURCE_DIR) / "assets";
    BattleSession session(setup);
    std::string error;
    ASSERT_TRUE(session.Start(std::make_unique<GreedyBot>(), error)) << error;
    // Seed and step count together choose the frame that is examined. If a change to the battle
    // leaves too few numbers on it, the size check below reports that.
    session.Step(7200);
    const engine::Engine& eng = session.Engine();
    const engine::SceneObject* canvas = eng.FindObject("DamageTextCanvas");
    ASSERT_NE(canvas, nullptr);
    // Measured in canvas units like the rectangles of the draw list, so the two can be compared
    // directly.
    const engine::Rect grid = engine::UiTree::CanvasRect(*MyTankController::instance->gridTrans());

    std::vector<platform::DrawItem> items;
    platform::SceneDrawList::Collect(eng, items);
    // Numbers that have all but faded out are skipped, as a later one may lie over them unnoticed.
    // Text and place are copied, so the checks no longer need the draw list.
    std::vector<std::pair<std::string, engine::Rect>> numbers;
    for (const platform::DrawItem& item : items)
        if (item.text && item.text->Owner().IsChildOf(*canvas) && item.text->Alpha() > 0.05f)
            numbers.emplace_back(item.text->GetText(), item.rect);
    ASSERT_GE(numbers.size(), 6u) << "a crowded frame shows many numbers";
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto& [text, r] = numbers[i];
        EXPECT_TRUE(r.min.x >= 0 && r.max.x <= 720 && r.min.y >= 0 && r.max.y <= 1280) << text << " leaves the screen";
        EXPECT_FALSE(Overlap(r, grid)) << text << " covers the grid";
        // Starting at i + 1 compares each pair once and no number with itself; six numbers make 15
        // pairs.
        for (std::size_t j = i + 1; j < numbers.size(); ++j)
            EXPECT_FALSE(Overlap(r, numbers[j].second)) << text << " lies on " << numbers[j].first;
    }
}

}  // namespace
