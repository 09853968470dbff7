/*
 * Manages one tank holder: it builds the body component for a tank's kind, hangs the character
 * picture and effects on it, and turns pointer events into callbacks. SetTankData is the centre,
 * replacing the body and resetting the boss state; on a holder marked by InitDuplicateTank it also
 * starts the loop that follows the pointer. A press selects, enough movement starts a drag, and
 * StopDrag reports the end along with the illegal-position flag that CheckIllegalArea keeps
 * current. ResetGame first clears bullets and buff effects, then kills the body.
 */
#include "battle/tanks/MyTankParent.h"

#include <functional>
#include <unordered_map>

#include "battle/tanks/BoltTank.h"
#include "battle/tanks/BowTank.h"
#include "battle/tanks/CannonTank.h"
#include "battle/tanks/Dualtank.h"
#include "battle/tanks/IceTank.h"
#include "battle/tanks/LaserTank.h"
#include "battle/tanks/MineTank.h"
#include "battle/tanks/MultiTank.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/PoisionTank.h"
#include "battle/tanks/RocketTank.h"
#include "battle/tanks/SatelliteTank.h"
#include "battle/tanks/ShieldTank.h"
#include "battle/tanks/TankBlock.h"
#include "battle/tanks/WindTank.h"
#include "battle/tanks/WoodTank.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics2D.h"
#include "engine/PointerInput.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Collider2D.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"
#include "core/ConstValue.h"
#include "ui/PopupController.h"

using namespace engine;

namespace {

using BodyMaker = std::function<MyTank&(SceneObject&)>;

// Wraps AddComponent for one class so that bodies of different types fit in one table. The
// explicit MyTank& return type does the upcast, so T must derive from MyTank.
template <typename T>
BodyMaker Maker() {
    return [](SceneObject& o) -> MyTank& { return o.AddComponent<T>(); };
}

// The body classes by the name a kind's tankName gives without its spaces.
const std::unordered_map<std::string, BodyMaker>& BodyClasses() {
    // Built once, on the first call, and shared by all holders. Lookup is exact and
    // case-sensitive, so a key must match the class name text letter for letter, as with
    // "Dualtank" and its small t.
    static const std::unordered_map<std::string, BodyMaker> classes{
        {"BoltTank", Maker<BoltTank>()},       {"BowTank", Maker<BowTank>()},
        {"CannonTank", Maker<CannonTank>()},   {"Dualtank", Maker<Dualtank>()},
        {"IceTank", Maker<IceTank>()},         {"LaserTank", Maker<LaserTank>()},
        {"MineTank", Maker<MineTank>()},       {"MultiTank", Maker<MultiTank>()},
        {"PoisionTank", Maker<PoisionTank>()}, {"RocketTank", Maker<RocketTank>()},
        {"SatelliteTank", Maker<SatelliteTank>()}, {"ShieldTank", Maker<ShieldTank>()},
        {"WindTank", Maker<WindTank>()},       {"WoodTank", Maker<WoodTank>()},
    };
    return classes;
}

constexpr Color kIllegalColor{1, 0, 0, 1};

}  // namespace

// The inverse of PlaceAtCanvasPoint. Objects under a canvas convert through the UI tree, others
// through the camera, so both kinds can be compared in the same coordinates.
Vec2 MyTankParent::CanvasPointOf(const SceneObject& object) {
    const Vec3 p = object.GetTransform().Position();
    if (Canvas::Of(object)) return UiTree::SpaceToCanvas(object, p);
    return Camera::WorldToScreen(p);
}

void MyTankParent::PlaceAtCanvasPoint(SceneObject& object, Vec2 canvasPoint) {
    const Vec3 p = Canvas::Of(object) ? UiTree::CanvasToSpace(object, canvasPoint) : Camera::ScreenToWorld(canvasPoint);
    object.GetTransform().SetPosition(p);
}

// Only forgets the references; the effect objects themselves are destroyed in BulletPooling.
void MyTankParent::InitCache() { dic_MybuffEffect.clear(); }

void MyTankParent::InitTank() {
    InitCache();
    _bIllegalPosition = false;
}

// Must run before SetTankData, which reads the flag to choose between following the pointer and
// playing the creation effect.
void MyTankParent::InitDuplicateTank() {
    InitCache();
    _bDuplicateTank = true;
}

MyTank* MyTankParent::CreateBody(SceneObject& tankObject, const std::string& className) {
    const auto& classes = BodyClasses();
    auto it = classes.find(className);
    // An unlisted class name still yields a working holder, with the plain base body.
    if (it == classes.end()) return &tankObject.AddComponent<MyTank>();
    return &it->second(tankObject);
}

// What the grid shows of its block goes with it.
MyTankParent::~MyTankParent() { GridStamp::Bump(); }

// Null data leaves the current body untouched. Otherwise the old body is erased first, unless that
// has already happened, and the new component goes on the same "Tank" child, which is created on
// first use.
void MyTankParent::SetTankData(TankInfoPtr tankinfo) {
    if (!tankinfo) return;
    const TankBaseData& data = tankinfo->tankBaseData;
    if (MyTank* old = _myTankBody.Get(); old && !old->bErased()) old->EraseTankInfo();

    SceneObject* tankObject = Owner().FindChild("Tank");
    if (!tankObject) tankObject = &Owner().CreateChild("Tank");
    MyTank* body = CreateBody(*tankObject, data.ClassName());
    _myTankBody = body;
    GridStamp::Bump();
    // Set before InitTank, so a buff reported during setup already has a receiver. The lambda
    // keeps a Ref and checks it, so a call arriving after the holder is gone does nothing.
    body->Del_GetBuff = [self = Ref<MyTankParent>(this)](BULLET_TYPE type, bool on) {
        if (MyTankParent* holder = self.Get()) holder->ShowBuff(type, on);
    };
    _bossAttackType = BossAttack::BOSS_ATTACK_TYPE::E_NONE;
    const auto size = static_cast<float>(ConstValue::EACH_BLOCK_SIZE);
    tankObject->GetTransform().SetSize({size, size});
    body->InitTank(tankinfo);

    // Pictures are cached by table index: setting kind 3, then 5, then 3 again instantiates two
    // pictures, and the third call reuses the first if it still exists. The pointer can still be
    // null here, when there is no engine or the template gives nothing.
    SceneObject* character = nullptr;
    if (auto found = _dic_selectedCharacter.find(data.tankindex); found != _dic_selectedCharacter.end())
        character = found->second.Get();
    if (!character && Engine::HasCurrent()) {
        character = Engine::Current().Res().Instantiate(CharacterPath(data.showingName), tankObject);
        if (character) _dic_selectedCharacter[data.tankindex] = character;
    }
    body->CreateCharacter(character);

    // Hides effects left from the previous tank. A regular holder replays the creation effect just
    // below, while the duplicate keeps both hidden.
    if (SceneObject* fx = reinforceParticle.Get()) fx->SetActive(false);
    if (SceneObject* fx = combine_createParticle.Get()) fx->SetActive(false);

    if (_bDuplicateTank) {
        forceChange = false;
        body->ShowRange(true);
        Owner().SetActive(true);
        // Stops the earlier loop first, so that repeated calls never leave two loops moving the
        // same object.
        StopRoutine(_coMouseDrag);
        _coMouseDrag = StartRoutine(CoMouseDrag());
    } else {
        ShowCombine_createTankEffect();
    }
}

std::string MyTankParent::CharacterPath(const std::string& showingName) {
    return "Prefabs/Characters/unit_" + showingName;
}

// Switching off and on gives an effect that is already active a fresh activation; SetActive(true)
// alone would change nothing on it.
void MyTankParent::Replay(SceneObject& effect) {
    effect.SetActive(false);
    effect.SetActive(true);
}

// Creates the effect at the first request and returns the same object afterwards. A failed
// creation leaves the slot empty, so the next request tries again, and callers must handle null.
SceneObject* MyTankParent::MakeEffect(Ref<SceneObject>& slot, const std::string& path) {
    if (SceneObject* existing = slot.Get()) return existing;
    if (path.empty() || !Engine::HasCurrent()) return nullptr;
    SceneObject* made = Engine::Current().Res().Instantiate(path, &Owner());
    slot = made;
    return made;
}

void MyTankParent::ShowCombine_createTankEffect() {
    if (SceneObject* fx = MakeEffect(combine_createParticle, par_smoke)) Replay(*fx);
}

void MyTankParent::ReinforceTank() {
    if (SceneObject* fx = MakeEffect(reinforceParticle, par_reinforce)) Replay(*fx);
    if (MyTank* body = _myTankBody.Get()) body->RefreshTankData();
}

// Keeps one effect object per bullet type. Turning a buff off only stops its particles, so turning
// it on again reuses the object; turning off a type that was never shown does nothing.
void MyTankParent::ShowBuff(BULLET_TYPE bulletType, bool binputBuff) {
    auto it = dic_MybuffEffect.find(bulletType);
    SceneObject* effect = it != dic_MybuffEffect.end() ? it->second.Get() : nullptr;
    if (binputBuff) {
        if (!effect) {
            if (buffEffect.empty() || buffEffect.front().empty() || !Engine::HasCurrent()) return;
            effect = Engine::Current().Res().Instantiate(buffEffect.front(), &Owner());
            if (!effect) return;
            effect->GetTransform().SetLocalPosition({0, 0, 0});
            effect->GetTransform().SetLocalScale({10, 10, 10});
            dic_MybuffEffect[bulletType] = effect;
        }
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    } else if (effect) {
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Stop();
    }
}

void MyTankParent::BossAttacked(BossAttack::BOSS_ATTACK_TYPE bossAttackType, TankInfoPtr inNewTankinfo) {
    using T = BossAttack::BOSS_ATTACK_TYPE;
    _bossAttackType = bossAttackType;
    MyTank* body = _myTankBody.Get();
    if (!body) return;
    switch (bossAttackType) {
        case T::E_JELLY:
        case T::E_FALLEN_ROCK: body->BossAttacked(bossAttackType); break;
        case T::E_CHANGE:
            if (!inNewTankinfo) break;
            body->BossAttacked(T::E_CHANGE);
            StartRoutine(SetChangedTankInfo(std::move(inNewTankinfo)));
            // Cleared at once, although the body is replaced only after the routine's frame wait.
            // Jelly and rock instead stay recorded, and the pointer handlers test that state.
            _bossAttackType = T::E_NONE;
            break;
        default: break;
    }
}

// Reports a drag only if one was started and no boss attack holds the tank, but hides the range
// either way. The drag flag is cleared before the callback, so a nested call cannot report the
// same drag twice.
void MyTankParent::StopDrag() {
    if (_bIllegalPosition)
        if (MyTank* body = _myTankBody.Get()) body->SetColor(Color::White());
    if (_bDragStart && _bossAttackType == BossAttack::BOSS_ATTACK_TYPE::E_NONE) {
        _bDragStart = false;
        Del_DragFinish(_bIllegalPosition);
    }
    if (MyTank* body = _myTankBody.Get()) body->ShowRange(false);
}

void MyTankParent::CheckIllegalArea() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    const Vec2 world = Camera::ScreenToWorld(engine.Pointer().Position()).XY();
    bool illegal = false;
    // Along the view axis, which in the plane asks what lies under the pointer.
    for (const RaycastHit2D& hit : engine.Physics().RaycastAll(world, {0, 0}, 15.0f)) {
        const SceneObject& o = hit.collider->Owner();
        if (o.Name().find("OutArea") != std::string::npos) illegal = true;
        // A marker counts only if its parent block is currently under a fallen rock; markers of
        // other attacks leave the position legal.
        if (o.Name().find("BossAttackType") != std::string::npos && o.Parent())
            if (auto* block = o.Parent()->GetComponent<TankBlock>();
                block && block->curBossAttackType() == BossAttack::BOSS_ATTACK_TYPE::E_FALLEN_ROCK)
                illegal = true;
        if (illegal) break;
    }
    _bIllegalPosition = illegal;
    // Written on every check, so the tint disappears on the first check after the pointer leaves
    // the illegal area.
    if (MyTank* body = _myTankBody.Get()) body->SetColor(illegal ? kIllegalColor : Color::White());
}

void MyTankParent::FollowPointer() {
    if (!Engine::HasCurrent()) return;
    PlaceAtCanvasPoint(Owner(), Engine::Current().Pointer().Position());
}

Routine MyTankParent::CoMouseDrag() {
    while (true) {
        if (PopupController::instance && PopupController::instance->IsPopupOpen()) co_return;
        if (!Engine::Current().Pointer().IsPressed()) {
            // The press ended without a drop being reported (its tank was taken away): put the
            // grid back as it was and hide.
            StopDrag();
            if (MyTankController* grid = MyTankController::instance.Get()) grid->MoveNearestPlaceFinish(nullptr);
            co_return;
        }
        FollowPointer();
        CheckIllegalArea();
        co_await NextFrame{};
    }
}

void MyTankParent::StopMouseDrag() { StopRoutine(_coMouseDrag); }

Routine MyTankParent::SetChangedTankInfo(TankInfoPtr inNewTankinfo) {
    // Leaves the old body in place for a frame after its BossAttacked call, before SetTankData
    // erases it.
    co_await NextFrame{};
    SetTankData(inNewTankinfo);
    // The body is fetched again because SetTankData has just replaced it.
    if (MyTank* body = _myTankBody.Get()) body->TankReady();
    // The boss's own broadcast may have run before this change: the grid's buffs follow the new kind.
    if (MyTankController* grid = MyTankController::instance.Get()) grid->BroadcastBuffInfo();
}

// Bullets are put away and a frame passes before the body dies. The body is looked up only after
// that wait, since it may have been erased meanwhile.
Routine MyTankParent::ResetGame() {
    co_await BulletPooling();
    if (MyTank* body = _myTankBody.Get(); body && !body->bErased()) body->TankDead();
}

Routine MyTankParent::BulletPooling() {
    HideBulletsUnder(Owner(), [](const MyBullet&) { return true; });
    for (auto& [type, effect] : dic_MybuffEffect)
        if (SceneObject* fx = effect.Get()) fx->Destroy();
    dic_MybuffEffect.clear();
    co_await NextFrame{};
}

void MyTankParent::HideBulletsUnder(SceneObject& parent, const std::function<bool(const MyBullet&)>& hide) {
    // Hiding hands a bullet back to the bullet area, so walk a snapshot.
    std::vector<Ref<MyBullet>> bullets;
    // Counts down with an unsigned index: the test runs before the decrement takes effect, so zero
    // children means no pass. With three children the order is 2, 1, 0.
    for (std::size_t i = parent.ChildCount(); i-- > 0;)
        if (auto* bullet = parent.Child(i)->GetComponent<MyBullet>()) bullets.emplace_back(bullet);
    for (const Ref<MyBullet>& ref : bullets) {
        MyBullet* bullet = ref.Get();
        if (!bullet) continue;
        // A refusal ends the walk instead of skipping one bullet, so earlier children stay visible
        // even if the predicate would accept them.
        if (!hide(*bullet)) break;
        bullet->Hide();
    }
}

void MyTankParent::OnPointerDown(const PointerEvent& e) {
    if (_bossAttackType == BossAttack::BOSS_ATTACK_TYPE::E_JELLY) return;
    _firstPressPosition = e.position;
    _bDragStart = false;
    Del_SelectTank(this);
}

void MyTankParent::OnDrag(const PointerEvent& e) {
    if (_bossAttackType == BossAttack::BOSS_ATTACK_TYPE::E_JELLY || _bDragStart) return;
    // Exactly 40 units is still a press. From (100, 100), moving to (124, 132) covers 40 and
    // starts nothing, while (125, 132) starts a drag.
    if (Vec2::Distance(e.position, _firstPressPosition) <= kDragDistance) return;
    _bDragStart = true;
    // Fires once per press, because the flag set above makes later moves return early. The
    // duplicate only records the drag, since it is already the dragged copy.
    if (!_bDuplicateTank) Del_DragStart();
}

void MyTankParent::OnPointerUp(const PointerEvent& /*e*/) {
    // A regular holder always goes through StopDrag, which does its own boss check; the duplicate
    // gets there only when no boss attack is recorded on it.
    if (!_bDuplicateTank || _bossAttackType == BossAttack::BOSS_ATTACK_TYPE::E_NONE) StopDrag();
}
