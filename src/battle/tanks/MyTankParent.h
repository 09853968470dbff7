#pragma once
// The holder of one tank on the grid, the object the player presses, drags and drops: creates the
// tank's body for its kind, shows the character, plays the create, merge, reinforce and buff
// effects, and turns pointer input into select, drag-start and drag-finish events for its block.
// One extra holder, the duplicate tank, follows the pointer during a drag.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/enemies/BossAttack.h"
#include "battle/tanks/TankInfo.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class ParticleSystem;
class SceneObject;
}  // namespace engine
class MyBullet;
class MyTank;

class MyTankParent : public engine::Component, public engine::PointerHandler {
public:
    // A press that moves farther than this (canvas units) becomes a drag.
    static constexpr float kDragDistance = 40.0f;

    ~MyTankParent() override;

    // Effect template paths, scene data.
    std::string par_reinforce;
    std::string par_smoke;
    std::vector<std::string> buffEffect;
    std::map<BULLET_TYPE, engine::Ref<engine::SceneObject>> dic_MybuffEffect;

    // Bound by the block holding the tank.
    std::function<void()> Del_DragStart = [] {};
    std::function<void(bool)> Del_DragFinish = [](bool) {};
    std::function<void(MyTankParent*)> Del_SelectTank = [](MyTankParent*) {};

    engine::Ref<engine::SceneObject> reinforceParticle;
    engine::Ref<engine::SceneObject> combine_createParticle;
    bool _bIllegalPosition = false;
    bool _bDuplicateTank = false;
    bool _bDragStart = false;
    engine::Vec2 _firstPressPosition;
    BossAttack::BOSS_ATTACK_TYPE _bossAttackType = BossAttack::BOSS_ATTACK_TYPE::E_NONE;
    std::map<int, engine::Ref<engine::SceneObject>> _dic_selectedCharacter;  // by tank table index
    bool forceChange = false;

    MyTank* myTankBody() const { return _myTankBody.Get(); }

    void InitCache();
    void InitTank();
    void InitDuplicateTank();
    void SetTankData(TankInfoPtr tankinfo);
    void ReinforceTank();
    void ShowCombine_createTankEffect();
    void BossAttacked(BossAttack::BOSS_ATTACK_TYPE bossAttackType, TankInfoPtr inNewTankinfo);
    void ShowBuff(BULLET_TYPE bulletType, bool binputBuff);
    void StopDrag();
    void CheckIllegalArea();

    engine::Routine CoMouseDrag();
    engine::Routine SetChangedTankInfo(TankInfoPtr inNewTankinfo);
    engine::Routine ResetGame();
    engine::Routine BulletPooling();
    // Ends the duplicate tank's pointer following.
    void StopMouseDrag();
    // Moves the duplicate tank under the pointer.
    void FollowPointer();

    // The template of a kind's character picture.
    static std::string CharacterPath(const std::string& showingName);
    // Where an object shows on the reference canvas, whatever space its canvas uses.
    static engine::Vec2 CanvasPointOf(const engine::SceneObject& object);
    static void PlaceAtCanvasPoint(engine::SceneObject& object, engine::Vec2 canvasPoint);
    // Hides the bullets among the children of `parent`, last to first, until `hide` refuses one.
    static void HideBulletsUnder(engine::SceneObject& parent, const std::function<bool(const MyBullet&)>& hide);

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    static void Replay(engine::SceneObject& effect);
    engine::SceneObject* MakeEffect(engine::Ref<engine::SceneObject>& slot, const std::string& path);
    // The body component of the kind's class, added to the child "Tank".
    static MyTank* CreateBody(engine::SceneObject& tankObject, const std::string& className);

    engine::Ref<MyTank> _myTankBody;
    engine::RoutineId _coMouseDrag;
};
