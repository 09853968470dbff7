/*
 * Gives battle code free functions over the game, damage text, effect and sound controllers. Each
 * looks its controller up at the time of the call and copes with its absence, so a field without a
 * running game gets false, a zero or empty result, or no effect.
 */
#include "battle/BattleState.h"

#include "battle/hud/DamageTextController.h"
#include "battle/hud/EffectController.h"
#include "battle/GameController.h"
#include "shell/SoundController.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace BattleState {

bool Paused() {
    GameController* game = GameController::instance.Get();
    return game && game->bPause();
}

// Paused frames add nothing. The total lives in the caller's variable, which must outlive the
// routine; it isn't reset here, so time already in it counts.
engine::Routine WaitBattleTime(float& elapsed, float seconds) {
    while (true) {
        if (!Paused()) {
            elapsed += engine::Time::DeltaTime();
            // A small tolerance so that sixty frames of 1/60 s make one whole second.
            if (elapsed + 1e-4f >= seconds) co_return;
        }
        co_await engine::NextFrame{};
    }
}

bool HasRoad() {
    GameController* game = GameController::instance.Get();
    return game && game->tras_WayStart() && !game->trans_WayPoint().empty();
}

engine::Vec3 WayStartWorld() {
    GameController* game = GameController::instance.Get();
    engine::Transform* start = game ? game->tras_WayStart() : nullptr;
    return start ? start->Position() : engine::Vec3{};
}

// Null points are left out, so the list can be shorter than the game's own, or empty even when
// HasRoad is true.
std::vector<engine::Vec3> WayPointsWorld() {
    std::vector<engine::Vec3> points;
    if (GameController* game = GameController::instance.Get())
        for (engine::Transform* t : game->trans_WayPoint())
            if (t) points.push_back(t->Position());
    return points;
}

// The text goes to the target and the effect to effectTarget; if that is null, only the text
// appears.
void ShowHit(engine::Transform& target, int damage, int tankIndex, engine::Transform* effectTarget) {
    if (DamageTextController* texts = DamageTextController::instance.Get()) texts->ShowDamageText(&target, damage);
    ShowHitEffect(tankIndex, effectTarget);
}

void ShowHitEffect(int tankIndex, engine::Transform* effectTarget) {
    if (EffectController* effects = EffectController::instance.Get())
        if (effectTarget) effects->EnemyTankAttacked(effectTarget, tankIndex);
}

void PlayTankSound(const std::string& name) {
    if (name.empty() || name == "none" || name == "-") return;
    // Only a running game has the sound controller; a bare field plays nothing.
    if (!SoundController::HasInstance()) return;
    SoundController::Instance()->PlayTankSound("Sound/Effect/BulletFire/" + name, 0);
}

}  // namespace BattleState
