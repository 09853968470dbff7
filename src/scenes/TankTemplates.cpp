#include "scenes/TankTemplates.h"

#include <array>
#include <cctype>
#include <cmath>

#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/tanks/TankBlock.h"
#include "battle/tanks/TankRange.h"
#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/BulletTemplates.h"
#include "scenes/PhysicsLayers.h"
#include "core/ConstValue.h"

using namespace engine;

namespace {

constexpr float kBlock = static_cast<float>(ConstValue::EACH_BLOCK_SIZE);

// The ShowingName of every shipped tank kind; the character sprite is "tank_" + its lower case.
constexpr std::array<const char*, 14> kCharacters{"Cannon", "Bow",  "Ice",  "Multi", "Poison", "Shield", "Satellite",
                                                  "Rocket", "Mine", "Bolt", "Wind",  "Wood",   "Laser",  "Dual"};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Pictures on the grid never take the pointer: presses belong to the tank holders alone.
Image& AddImage(SceneObject& o, const std::string& sprite, Vec2 size, Color color = Color::White()) {
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<Image>(AtlasSprite{TankTemplates::ATLAS, sprite});
    image.raycastTarget = false;
    image.SetColor(color);
    return image;
}

AnimatorState Looping(std::string name, float length, std::function<void(SceneObject&, float)> sample) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = true;
    s.sample = std::move(sample);
    return s;
}

std::unique_ptr<SceneObject> BuildBlock() {
    auto root = SceneObject::Create("TankBlock");
    root->SetTag("MyTank");
    root->SetLayer(PhysicsLayers::TANK_BLOCK);
    AddImage(*root, "tank_block", {kBlock, kBlock});
    root->AddComponent<BoxCollider2D>(Vec2{kBlock, kBlock});

    SceneObject& mark = root->CreateChild("TargetImage");
    AddImage(mark, "target_mark", {kBlock, kBlock}, Color{1, 0.3f, 0.3f, 1});
    // The mark pulses while a boss aims at the block.
    mark.AddComponent<Animator>().AddState(Looping("SkillTargeting", 0.6f, [](SceneObject& o, float p) {
        const float s = 1.0f + 0.12f * std::sin(p * 6.2831853f);
        o.GetTransform().SetLocalScale({s, s, 1});
    }));
    mark.SetActive(false);

    SceneObject& effect = root->CreateChild("BossAttackType");
    effect.SetLayer(PhysicsLayers::TANK_BLOCK);
    AddImage(effect, "jelly", {kBlock, kBlock});
    // Hit by the drag's pointer test: a rock here forbids the drop.
    effect.AddComponent<BoxCollider2D>(Vec2{kBlock, kBlock});
    effect.AddComponent<Animator>().AddState(Looping("JellyAnim", 1.0f, [](SceneObject& o, float p) {
        const float w = 0.06f * std::sin(p * 6.2831853f);
        o.GetTransform().SetLocalScale({1 + w, 1 - w, 1});
    }));
    effect.SetActive(false);

    auto& block = root->AddComponent<TankBlock>();
    block._blockBossAttackedImage = {AtlasSprite{TankTemplates::ATLAS, "jelly"}, AtlasSprite{TankTemplates::ATLAS, "rock"}};
    return root;
}

std::unique_ptr<SceneObject> BuildHolder(const std::string& name) {
    auto root = SceneObject::Create(name);
    root->GetTransform().SetSize({kBlock, kBlock});

    SceneObject& range = root->CreateChild("Range");
    AddImage(range, "range_circle", {kBlock, kBlock}, Color{1, 1, 1, 0.01f});
    // Only queried for targets: a registered circle would catch presses meant for other tanks.
    range.AddComponent<CircleCollider2D>(kBlock * 0.5f).SetEnabled(false);
    range.AddComponent<TankRange>();

    SceneObject& tank = root->CreateChild("Tank");
    tank.GetTransform().SetSize({kBlock, kBlock});
    AddImage(tank.CreateChild("Image"), "", {kBlock, kBlock}, Color::Clear());

    SceneObject& badge = root->CreateChild("ClassBG");
    badge.GetTransform().SetLocalPosition({-kBlock * 0.36f, kBlock * 0.36f, 0});
    AddImage(badge, "badge_bg", {36, 36}, Color{0.15f, 0.17f, 0.2f, 0.85f});
    SceneObject& label = badge.CreateChild("TankClass");
    label.GetTransform().SetSize({36, 36});
    auto& text = label.AddComponent<Text>("1");
    text.SetFontSize(24);
    text.SetAlignment(Alignment::MiddleCenter);
    text.SetColor(Color::White());

    // One star per merge level along the block's foot; the tank shows as many as its level.
    SceneObject& stars = root->CreateChild(MyTank::kLevelStars);
    stars.GetTransform().SetLocalPosition({0, -kBlock * 0.3f, 0});
    for (int i = 0; i <= ConstValue::MAX_MERGE; ++i) {
        SceneObject& star = stars.CreateChild("Star_" + std::to_string(i));
        AddImage(star, "icon_star", {20, 20});
        star.SetActive(false);
    }

    auto& holder = root->AddComponent<MyTankParent>();
    holder.par_smoke = TankTemplates::FX_SMOKE;
    holder.par_reinforce = TankTemplates::FX_REINFORCE;
    holder.buffEffect = {TankTemplates::FX_BUFF};
    return root;
}

std::unique_ptr<SceneObject> BuildCharacter(const std::string& showingName) {
    auto root = SceneObject::Create(std::string("unit_") + showingName);
    root->GetTransform().SetSize({kBlock, kBlock});
    SceneObject& body = root->CreateChild("Body");
    AddImage(body, "hull_" + Lower(showingName), {kBlock * 0.8f, kBlock * 0.8f});
    // Drawn apart from the hull: it turns towards the tank's target.
    SceneObject& turret = body.CreateChild(MyTank::kTurret);
    AddImage(turret, "turret_" + Lower(showingName), {kBlock * 0.8f, kBlock * 0.8f});

    auto& ani = root->AddComponent<Animator>();
    // Poses move the picture, not the character, whose rotation shows its facing. Each character
    // is built anew, so its poses hold its own body rather than look it up at every frame.
    const Ref<SceneObject> bodyRef(&body);
    // Both poses move the body's picture only: the game turns the turret and reads no position of
    // the body, so an engine that draws nothing skips them.
    AnimatorState idle = Looping(MyTank::ANI_IDLE, 1.0f, [bodyRef](SceneObject&, float p) {
        if (SceneObject* b = bodyRef.Get()) b->GetTransform().SetLocalPosition({0, 3 * std::sin(p * 6.2831853f), 0});
    });
    idle.drawnOnly = true;
    ani.AddState(std::move(idle));
    AnimatorState attack;
    attack.name = "ani_attack_" + Lower(showingName);
    attack.length = 1.0f;
    attack.loop = true;
    attack.sample = [bodyRef](SceneObject&, float p) {
        // A recoil around the shot at half-time.
        const float kick = p > 0.5f && p < 0.75f ? (0.75f - p) * 40.0f : 0.0f;
        if (SceneObject* b = bodyRef.Get()) b->GetTransform().SetLocalPosition({kick, 0, 0});
    };
    attack.drawnOnly = true;
    ani.AddState(std::move(attack));
    ani.SetDefaultState(MyTank::ANI_IDLE);
    return root;
}

std::unique_ptr<SceneObject> BuildEffect(const std::string& name, bool loop, int burst, float rate, float speed,
                                         float size, Color color) {
    auto root = SceneObject::Create(name);
    auto& fx = root->AddComponent<ParticleSystem>();
    fx.loop = loop;
    fx.duration = 0.5f;
    fx.burstCount = burst;
    fx.emissionRate = rate;
    fx.startSpeed = speed;
    fx.startSize = size;
    fx.startLifetime = 0.6f;
    fx.startColor = color;
    return root;
}

}  // namespace

void TankTemplates::Register(Resources& resources) {
    resources.RegisterTemplate(TANK_BLOCK, BuildBlock);
    resources.RegisterTemplate(TANK_HOLDER, [] { return BuildHolder("TankHolder"); });
    resources.RegisterTemplate(DUPLICATE_TANK, [] { return BuildHolder("DuplicateTank"); });
    for (const char* name : kCharacters)
        resources.RegisterTemplate(MyTankParent::CharacterPath(name), [name] { return BuildCharacter(name); });
    resources.RegisterTemplate(FX_SMOKE, [] {
        return BuildEffect("smoke_create", false, 14, 0, 140, 20, Color{0.85f, 0.85f, 0.85f, 0.9f});
    });
    resources.RegisterTemplate(FX_REINFORCE, [] {
        return BuildEffect("spark_reinforce", false, 18, 0, 180, 14, Color{1, 0.85f, 0.3f, 1});
    });
    // Shown at scale 10 on the holder, so its numbers are a tenth of the others'.
    resources.RegisterTemplate(FX_BUFF, [] {
        return BuildEffect("glow_buff", true, 0, 8, 4, 1.2f, Color{1, 0.4f, 0.3f, 0.8f});
    });
}

void TankTemplates::Configure(MyTankController& grid) {
    grid.TankBlockPrefab = TANK_BLOCK;
    grid.TankPrefab = TANK_HOLDER;
    grid.MyBullet = BulletTemplates::BULLET;
    grid.laserMover = BulletTemplates::LASER_MOVER;
    grid.tornadoEffect = BulletTemplates::TORNADO;
    grid.tornadoEffectName = BulletTemplates::TORNADO_NAME;
}
