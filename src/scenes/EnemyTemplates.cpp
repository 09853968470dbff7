/*
 * Assembles the enemy side's object trees in code and registers them by path. Monsters and bosses
 * share one generic builder that differs only in unit class, name and size; the boss builder then
 * fills in the paths of the effects and projectiles that boss uses. Those fields hold template
 * paths rather than objects, so they refer to the other templates registered at the end. The boss
 * projectile and the barrier block are returned inactive; the units and the two boss effects are
 * returned active.
 */
#include "scenes/EnemyTemplates.h"

#include <array>

#include "battle/enemies/AttackBlock.h"
#include "battle/hud/BoomParticle.h"
#include "battle/enemies/BossAttack.h"
#include "battle/enemies/EnemyBossType1.h"
#include "battle/enemies/EnemyBossType2.h"
#include "battle/enemies/EnemyBossType3.h"
#include "battle/enemies/EnemyBossType4.h"
#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "scenes/PhysicsLayers.h"

using namespace engine;

namespace {

constexpr float kWalkCycle = 0.6f;  // seconds of one walk cycle at speed 1

// Creates a child with a picture from the enemy atlas that ignores raycasts. It returns the object
// rather than the Image, so further children can hang on it, as the HP bar does on its trough.
SceneObject& AddImage(SceneObject& parent, const std::string& name, Vec2 size, const std::string& sprite) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<Image>(AtlasSprite{EnemyTemplates::ATLAS, sprite});
    image.raycastTarget = false;
    return o;
}

// The parts every unit shares: the leg animator, the walk picture with its three frames and walk
// cycle, the HP bar and the hit box. The unit component goes on last, once its parts exist.
template <typename Unit>
std::unique_ptr<SceneObject> BuildUnit(const std::string& name, float size, Unit** unitOut) {
    auto root = SceneObject::Create(name);
    root->SetTag("Enemy");
    root->SetLayer(PhysicsLayers::UNIT);
    root->GetTransform().SetSize({size, size});
    root->AddComponent<Animator>();
    // The hit box is three quarters of the picture, so its transparent rim doesn't count as a hit:
    // 60 units for the monster's 80, 82.5 for a boss's 110.
    root->AddComponent<BoxCollider2D>(Vec2{size * 0.75f, size * 0.75f});

    SceneObject& move = root->CreateChild("MoveImage");
    move.GetTransform().SetSize({size, size});
    std::array<Ref<Image>, 3> frames;
    for (int i = 1; i <= 3; ++i) {
        SceneObject& frame = move.CreateChild("Frame" + std::to_string(i));
        frame.GetTransform().SetSize({size, size});
        // The frames are created without a sprite; only their size and visibility are settled
        // here.
        auto& image = frame.AddComponent<Image>();
        image.raycastTarget = false;
        // Only the first frame starts visible. This must agree with the cycle's initial value of
        // last, which is 0, or the first sample would return early and leave the wrong picture
        // showing.
        image.SetEnabled(i == 1);
        // Kept as Ref rather than as a plain pointer, so the cycle can find out that a picture is
        // gone before it touches it.
        frames[static_cast<std::size_t>(i - 1)] = &image;
    }
    auto& walk = move.AddComponent<Animator>();
    AnimatorState cycle;
    cycle.name = EnemyTank::CLIP_WALK;
    cycle.length = kWalkCycle;
    cycle.loop = true;
    // One frame shown at a time, in order; the frames are switched only when the shown one changes.
    // Each unit is built anew, so the cycle holds its own three pictures.
    cycle.sample = [frames, last = std::size_t{0}](SceneObject&, float progress) mutable {
        // Splits the cycle into thirds: progress 0.5 gives 1.5 and so frame 1. At progress 1.0 the
        // product is 3, one past the end, and the clamp to 2 keeps the last frame showing.
        const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(progress * 3.0f), 2);
        if (shown == last) return;
        last = shown;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (Image* image = frames[i].Get()) image->SetEnabled(i == shown);
    };
    cycle.drawnOnly = true;  // switches pictures only; nothing reads which one shows
    walk.AddState(std::move(cycle));

    // Green on a dark trough: it reads on every chapter's road, the snow's too.
    SceneObject& barBg = AddImage(*root, "HpBarBG", {size * 0.8f, 10}, "hpbar_bg");
    barBg.GetComponent<Image>()->SetColor(Color{0.12f, 0.12f, 0.14f, 0.9f});
    // The bar hangs just under the picture. For size 80 its centre is at -44 while the picture's
    // edge is at -40; for size 110 it is at -60.5 against -55.
    barBg.GetTransform().SetLocalPosition({0, -size * 0.55f, 0});
    SceneObject& bar = AddImage(barBg, "HpBar", {size * 0.8f, 10}, "hpbar_fill");
    // Horizontal fill lets the bar shrink along its width without resizing the object. The bar is
    // a child of the trough and has the same size, so a full bar covers it.
    bar.GetComponent<Image>()->SetFillMethod(Image::FillMethod::Horizontal);
    bar.GetComponent<Image>()->SetColor(Color{0.35f, 0.9f, 0.3f, 1});

    Unit& unit = root->AddComponent<Unit>();
    // The pointer handed out is only borrowed: the component belongs to the returned root and dies
    // with it.
    if (unitOut) *unitOut = &unit;
    return root;
}

// Returns a builder that remembers the skill type, so one template function serves the four
// bosses. The class and the number are passed separately and nothing checks that they belong
// together; the pairs are set in Register.
template <typename Boss>
TemplateBuilder BossBuilder(int skillType) {
    return [skillType]() {
        // BuildUnit fills this in before it returns, since it is given a non-null address, so the
        // lines below can use it without a check.
        Boss* boss = nullptr;
        auto root = BuildUnit<Boss>("Boss_" + std::to_string(skillType), 110, &boss);
        // Only skill types 1 and 2 are given a projectile; for 3 and 4 the field keeps whatever
        // default the class gives it.
        if (skillType == 1 || skillType == 2) boss->_bossAttackPrefab = EnemyTemplates::BOSS_ATTACK;
        boss->_bossSkillStartEffectPrefab = EnemyTemplates::BOSS_SKILL_START;
        boss->_bossEffectPrefab = EnemyTemplates::BOSS_AURA;
        return root;
    };
}

// No unit pointer is requested, because the monster needs no fields set after it is built.
std::unique_ptr<SceneObject> BuildMonster() { return BuildUnit<EnemyTank>("Monster", 80, nullptr); }

std::unique_ptr<SceneObject> BuildBossAttack() {
    auto root = SceneObject::Create("BossAttack");
    root->SetLayer(PhysicsLayers::BOSS_SHOT);
    root->GetTransform().SetSize({48, 48});
    root->AddComponent<Image>(AtlasSprite{EnemyTemplates::ATLAS, "jelly_drop"}).raycastTarget = false;
    root->AddComponent<CircleCollider2D>(16.0f);
    auto& attack = root->AddComponent<BossAttack>();
    // The order matters to code that picks a sprite by index: jelly is 0 and rock is 1. The Image
    // above starts with the jelly, the same as entry 0.
    attack._bulletSprite = {AtlasSprite{EnemyTemplates::ATLAS, "jelly_drop"}, AtlasSprite{EnemyTemplates::ATLAS, "rock_fall"}};
    root->SetActive(false);
    return root;
}

// A plain picture with no behaviour: nothing in this tree animates, hides or removes it, so its
// lifetime is up to the code that spawns it.
std::unique_ptr<SceneObject> BuildSkillStart() {
    auto root = SceneObject::Create("BossSkillStart");
    root->GetTransform().SetSize({160, 160});
    root->AddComponent<Image>(AtlasSprite{EnemyTemplates::ATLAS, "glow_boss_skill"}).raycastTarget = false;
    return root;
}

std::unique_ptr<SceneObject> BuildAura() {
    auto root = SceneObject::Create("BossAura");
    auto& particles = root->AddComponent<ParticleSystem>();
    particles.loop = true;
    // The aura doesn't start by itself; it has to be played explicitly. Once started it loops
    // until stopped, and with 12 particles a second living 0.8 s each, about ten are visible at a
    // time.
    particles.playOnAwake = false;
    particles.duration = 1.0f;
    particles.emissionRate = 12.0f;
    particles.startLifetime = 0.8f;
    particles.startSpeed = 4.0f;
    particles.startSize = 0.6f;
    particles.startColor = Color{1.0f, 0.45f, 0.3f, 0.8f};
    root->AddComponent<BoomParticle>();
    return root;
}

std::unique_ptr<SceneObject> BuildAttackBlock() {
    auto root = SceneObject::Create("AttackBlock");
    root->SetTag("Block");
    root->SetLayer(PhysicsLayers::BARRIER);
    root->GetTransform().SetSize({AttackBlock::kWidth, AttackBlock::kHeight});
    root->AddComponent<Image>(AtlasSprite{EnemyTemplates::ATLAS, "barrier_block"}).raycastTarget = false;
    // The collider takes its size from the same constants as the transform, so the picture and the
    // blocked area change together.
    root->AddComponent<BoxCollider2D>(Vec2{AttackBlock::kWidth, AttackBlock::kHeight});
    root->AddComponent<AttackBlock>();
    root->SetActive(false);
    return root;
}

}  // namespace

// The number isn't checked: 5 would yield a well-formed path for which Register adds no template.
std::string EnemyTemplates::BossPath(int skillType) { return "Prefabs/Enemy/Boss_" + std::to_string(skillType); }

void EnemyTemplates::Register(Resources& resources) {
    resources.RegisterTemplate(MONSTER, &BuildMonster);
    // Path number, class and builder argument must agree on each line. The argument also decides
    // the object's name and whether the boss gets a projectile.
    resources.RegisterTemplate(BossPath(1), BossBuilder<EnemyBossType1>(1));
    resources.RegisterTemplate(BossPath(2), BossBuilder<EnemyBossType2>(2));
    resources.RegisterTemplate(BossPath(3), BossBuilder<EnemyBossType3>(3));
    resources.RegisterTemplate(BossPath(4), BossBuilder<EnemyBossType4>(4));
    resources.RegisterTemplate(BOSS_ATTACK, &BuildBossAttack);
    resources.RegisterTemplate(BOSS_SKILL_START, &BuildSkillStart);
    resources.RegisterTemplate(BOSS_AURA, &BuildAura);
    resources.RegisterTemplate(ATTACK_BLOCK, &BuildAttackBlock);
}
