/*
 * Assembles the battle scene's object tree in code. Templates and contact rules are set up first,
 * then each canvas is built as a detached tree, filled by the helpers and moved into the scene
 * with AddRoot, which takes ownership. Controllers are given template paths and grid dimensions
 * rather than finished objects. Most positions derive from BattleLayout, so the road, grid, block
 * anchors and no-drop areas move together when its constants change. The GameController root goes
 * in inactive, and MainScene keeps a pointer to it.
 */
#include "scenes/MainSceneBuilder.h"

#include "battle/hud/DamageTextController.h"
#include "battle/hud/EffectController.h"
#include "battle/enemies/EnemyController.h"
#include "battle/GameController.h"
#include "battle/tanks/MyTankController.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "player/TimeController.h"
#include "scenes/BattleHudBuilder.h"
#include "scenes/BattleLayout.h"
#include "scenes/BulletTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "scenes/FeedbackTemplates.h"
#include "scenes/GameScenes.h"
#include "scenes/PhysicsLayers.h"
#include "scenes/TankTemplates.h"
#include "scenes/UiFactory.h"
#include "core/ConstValue.h"
#include "battle/MainScene.h"

using namespace engine;
using Layer = ConstValue::SORTLAYER_ORDER;
namespace L = BattleLayout;

namespace {

// The battle's canvases (but the HUD's) live in the world at 1/100 scale, centred on the origin,
// so that their local units are canvas units and their world positions are comparable: the grid,
// the monsters, the dragged tank and the damage numbers all share one space.
std::unique_ptr<SceneObject> WorldCanvas(const std::string& name, Layer layer) {
    auto root = UiFactory::Canvas(name, static_cast<int>(layer));
    root->GetComponent<Canvas>()->SetScreenSpace(false);
    Transform& t = root->GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalScale({L::kWorldScale, L::kWorldScale, 1});
    return root;
}

// Panel first receives the bare sprite name, then the image is pointed at the same name inside the
// enemy atlas, so a sprite used here has to exist in that atlas. Raycasts are off so the picture
// can't take pointer hits meant for the tanks.
Image& Decor(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, const std::string& sprite, Color color) {
    Image& image = UiFactory::Panel(parent, name, position, size, sprite, color);
    image.raycastTarget = false;
    image.SetSprite(AtlasSprite{EnemyTemplates::ATLAS, sprite});
    return image;
}

// The road as four strips along the loop.
void BuildRoadPicture(SceneObject& canvas) {
    // Painted in the chapter's own colours; the battle names the chapter's road.
    SceneObject& road = canvas.CreateChild("Road");
    const Color color = Color::White();
    const float w = L::kRoadWidth;
    const float width = L::kRoadRight - L::kRoadLeft;
    const float height = L::kRoadTop - L::kRoadBottom;
    // Each strip is lengthened by one road width, so it runs half a width past the corner at both
    // ends and the corners are filled. With w = 60 and a loop 600 wide, the strip is 660 long.
    // Centring on 0 relies on the loop being symmetric about the origin.
    Decor(road, "Road_Top", {0, L::kRoadTop}, {width + w, w}, "road", color);
    Decor(road, "Road_Bottom", {0, L::kRoadBottom}, {width + w, w}, "road", color);
    Decor(road, "Road_Left", {L::kRoadLeft, 0}, {w, height + w}, "road", color);
    Decor(road, "Road_Right", {L::kRoadRight, 0}, {w, height + w}, "road", color);
    // Joins the gate to the top leg: centred midway between them, as tall as the gap. The start
    // must lie above kRoadTop or the height turns negative.
    Decor(road, "Road_Gate", {0, (L::kWayStart.y + L::kRoadTop) * 0.5f}, {w, L::kWayStart.y - L::kRoadTop}, "road", color);
}

// start gate -> 0 (top centre) -> 1 (top left) -> 2 (bottom left) -> 3 (bottom right) -> 4 (top right) -> 0.
void BuildRoad(SceneObject& canvas) {
    SceneObject& way = canvas.CreateChild("EnemyWay");
    for (int i = 0; i < static_cast<int>(L::kWayPoints.size()); ++i)
        way.CreateChild("Way_" + std::to_string(i)).GetTransform().SetLocalPosition(L::kWayPoints[static_cast<std::size_t>(i)]);
    // A sibling of EnemyWay, not a child, so EnemyWay holds just the points of the loop and the
    // gate is not among them.
    canvas.CreateChild("WayStart").GetTransform().SetLocalPosition(L::kWayStart);
}

void BuildTankArea(SceneObject& canvas) {
    SceneObject& area = canvas.CreateChild("TankArea");
    SceneObject& grid = area.CreateChild("TankGrid");
    // N cells have N - 1 gaps between them: 5 columns of 100 with a spacing of 10 need 540, not
    // 550.
    grid.GetTransform().SetSize({L::kCell * L::kColumns + L::kSpacing * (L::kColumns - 1),
                                 L::kCell * L::kRows + L::kSpacing * (L::kRows - 1)});
    auto& layout = grid.AddComponent<GridLayout>();
    layout.cellSize = {L::kCell, L::kCell};
    layout.spacing = {L::kSpacing, L::kSpacing};
    layout.constraint = GridLayout::Constraint::FixedColumnCount;
    layout.constraintCount = L::kColumns;
    layout.childAlignment = Alignment::MiddleCenter;
    area.CreateChild("BulletArea");
    area.CreateChild("FreeTankArea").SetActive(false);
    auto& tanks = area.AddComponent<MyTankController>();
    // The controller's dimensions and the layout's column constraint come from the same constants;
    // changing one alone would make the cells wrap differently from what the controller counts.
    tanks.columnCount = L::kColumns;
    tanks.rowCount = L::kRows;
    TankTemplates::Configure(tanks);
}

// Anchor groups for barrier blocks between the grid and the road; a group's name carries the
// facing of its blocks ("_R", "_L", "_B"; none faces the top leg).
void BuildBlockArea(SceneObject& enemy) {
    SceneObject& area = enemy.CreateChild("BlockArea");
    // The counter restarts for each group, so anchors are named BlockGroup_T_0, BlockGroup_T_1 and
    // so on, in list order.
    auto group = [&area](const std::string& name, std::initializer_list<Vec2> anchors) {
        SceneObject& g = area.CreateChild(name);
        int i = 0;
        for (Vec2 p : anchors) g.CreateChild(name + "_" + std::to_string(i++)).GetTransform().SetLocalPosition(p);
    };
    // Midway between the road's centre line and the grid's edge: a road at 400 and a grid half
    // height of 200 give 300. The left side reuses the right side's value negated.
    const float top = (L::kRoadTop + L::GridHalfHeight()) * 0.5f;
    const float bottom = (L::kRoadBottom - L::GridHalfHeight()) * 0.5f;
    const float side = (L::kRoadRight + L::GridHalfWidth()) * 0.5f;
    group("BlockGroup_T", {{-180, top}, {0, top}, {180, top}});
    group("BlockGroup_B", {{-180, bottom}, {0, bottom}, {180, bottom}});
    group("BlockGroup_L", {{-side, 90}, {-side, -90}});
    group("BlockGroup_R", {{side, 90}, {side, -90}});
    area.CreateChild("BlockParent");
}

void BuildEnemySide(SceneObject& canvas) {
    SceneObject& enemy = canvas.CreateChild("EnemyController");
    Decor(enemy, "Enterance", {L::kWayStart.x, L::kWayStart.y + 30}, {150, 90}, "gate", Color{0.4f, 0.32f, 0.25f, 1});
    BuildBlockArea(enemy);
    enemy.CreateChild("EnemyParents");
    enemy.CreateChild("Trans_BossAttack");
    enemy.CreateChild("BoomEffectParent");
    auto& controller = enemy.AddComponent<EnemyController>();
    controller._enemyTankPrefab = EnemyTemplates::MONSTER;
    // Boss paths count from 1 but the list from 0, so boss k sits at index k - 1.
    for (int k = 1; k <= 4; ++k) controller._bossTankPrefab.push_back(EnemyTemplates::BossPath(k));
    controller._attackBlock = EnemyTemplates::ATTACK_BLOCK;
}

// Where a dragged tank may not be put down: over the screen's top and bottom bars.
void BuildOutAreas(SceneObject& canvas) {
    auto out = [&canvas](const std::string& name, Vec2 position, Vec2 size) {
        SceneObject& o = canvas.CreateChild(name);
        o.SetLayer(PhysicsLayers::QUERY_ONLY);
        o.GetTransform().SetLocalPosition(position);
        o.GetTransform().SetSize(size);
        o.AddComponent<BoxCollider2D>(size);
    };
    // The canvas is 1280 high, so its edges are at +640 and -640. A top bar ending at 540 gives a
    // box 100 high centred on 590; a bottom bar starting at -500 gives one 140 high centred on
    // -570.
    out("OutArea_Top", {0, L::kTopBarBottom + (640 - L::kTopBarBottom) * 0.5f}, {720, 640 - L::kTopBarBottom});
    out("OutArea_Bottom", {0, -640 + (L::kBottomBarTop + 640) * 0.5f}, {720, L::kBottomBarTop + 640});
}

// One path stands for its whole set, so building the battle again doesn't register a set twice.
void EnsureBattleTemplates(Resources& res) {
    if (!res.HasTemplate(TankTemplates::TANK_BLOCK)) TankTemplates::Register(res);
    if (!res.HasTemplate(EnemyTemplates::MONSTER)) EnemyTemplates::Register(res);
    if (!res.HasTemplate(BulletTemplates::BULLET)) BulletTemplates::Register(res);
    if (!res.HasTemplate(FeedbackTemplates::DAMAGE_TEXT)) FeedbackTemplates::Register(res);
}

}  // namespace

void MainSceneBuilder::Build(Scene& scene) {
    Resources& res = Engine::Current().Res();
    EnsureBattleTemplates(res);
    PhysicsLayers::Apply(Engine::Current().Physics());
    GameScenes::AddMainCamera(scene);

    auto bg = WorldCanvas("BgCanvas", Layer::BgCanvas);
    UiFactory::Panel(*bg, "Background", {0, 0}, {720, 1280}, "bg_stage", Color::White()).raycastTarget = false;
    scene.AddRoot(std::move(bg));

    auto tankCanvas = WorldCanvas("MainCanvas", Layer::MainCanvas);
    BuildRoadPicture(*tankCanvas);
    BuildRoad(*tankCanvas);
    BuildTankArea(*tankCanvas);
    BuildEnemySide(*tankCanvas);
    BuildOutAreas(*tankCanvas);
    scene.AddRoot(std::move(tankCanvas));

    auto damage = WorldCanvas("DamageTextCanvas", Layer::DamageTextCanvas);
    damage->AddComponent<DamageTextController>().damageTextPrefab = FeedbackTemplates::DAMAGE_TEXT;
    scene.AddRoot(std::move(damage));

    auto ui = UiFactory::Canvas("UICanvas", static_cast<int>(Layer::UICanvas));
    BattleHudBuilder::Build(*ui);
    scene.AddRoot(std::move(ui));

    auto drag = WorldCanvas("TankDragCanvas", Layer::TankDragCanvas);
    // Needs the templates registered above; if nothing is instantiated, the canvas is added empty.
    if (SceneObject* duplicate = res.Instantiate(TankTemplates::DUPLICATE_TANK, drag.get())) duplicate->SetName("DuplicateTank");
    scene.AddRoot(std::move(drag));

    auto& effects = scene.CreateRoot("EffectController").AddComponent<EffectController>();
    // Kinds count from 0, so a kind is also its index in boomEffect.
    for (int k = 0; k < FeedbackTemplates::KIND_COUNT; ++k) effects.boomEffect.push_back(FeedbackTemplates::HitEffectPath(k));
    scene.CreateRoot("TimeController").AddComponent<TimeController>();

    auto game = SceneObject::Create("GameController");
    game->SetActive(false);  // woken by the scene entry once the loading screen is closed
    game->AddComponent<GameController>();
    // The move leaves game empty, so MainScene is wired through the returned reference.
    SceneObject& gameRef = scene.AddRoot(std::move(game));
    scene.CreateRoot("MainScene").AddComponent<MainScene>().gameController = &gameRef;
}
