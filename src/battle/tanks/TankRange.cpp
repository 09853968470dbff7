/*
 * Finds a monster for the tank and later decides whether it may be kept. SearchTarget starts a
 * routine that polls the circle collider until a ready monster is chosen, stores it with the
 * distance at which it will be lost, reports it and ends. From then on CheckTarget has to be
 * called to notice death or escape; after a loss a new search must be started. Both report through
 * Del_SetTarget.
 */
#include "battle/tanks/TankRange.h"

#include <cmath>

#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "engine/CircleCollider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// True when `candidate` beats `choice` under the kind's rule; ties as the rule says.
bool Better(E_TARGET_TYPE rule, const EnemyTank& candidate, float candidateD, const EnemyTank& choice, float choiceD) {
    // NEAREST accepts equality, so of two equally near monsters the later one wins; under the
    // other rules the earlier one stays.
    switch (rule) {
        case E_TARGET_TYPE::NEAREST: return candidateD <= choiceD;
        case E_TARGET_TYPE::FARTHEST: return candidateD > choiceD;
        case E_TARGET_TYPE::CUR_LOW_HP: return candidate.CurrentHP() < choice.CurrentHP();
        case E_TARGET_TYPE::CUR_HIGH_HP: return candidate.CurrentHP() > choice.CurrentHP();
        case E_TARGET_TYPE::BASE_LOW_HP: return candidate.myOriginHP() < choice.myOriginHP();
        case E_TARGET_TYPE::BASE_HIGH_HP: return candidate.myOriginHP() > choice.myOriginHP();
    }
    return false;
}

// Tells a listed rule from a stray number in the table row, for which ChooseTarget picks nothing,
// not even a lone monster.
bool KnownRule(E_TARGET_TYPE rule) {
    switch (rule) {
        case E_TARGET_TYPE::NEAREST:
        case E_TARGET_TYPE::FARTHEST:
        case E_TARGET_TYPE::CUR_LOW_HP:
        case E_TARGET_TYPE::CUR_HIGH_HP:
        case E_TARGET_TYPE::BASE_LOW_HP:
        case E_TARGET_TYPE::BASE_HIGH_HP: return true;
    }
    return false;
}

}  // namespace

void TankRange::Awake() {
    _circleCollider = GetComponent<CircleCollider2D>();
    _image = GetComponent<Image>();
}

void TankRange::InitRange(const TankBaseData& tankBaseData) {
    _tankBaseData = tankBaseData;
    const auto range = static_cast<float>(tankBaseData.baseRange);
    // Looked up again here so that the range can be set before Awake has run.
    if (!_image) _image = GetComponent<Image>();
    if (!_circleCollider) _circleCollider = GetComponent<CircleCollider2D>();
    // The picture is sized by diameter and the collider by radius: a range of 200 gives 400 by 400
    // and 200.
    if (_image) GetTransform().SetSize({2 * range, 2 * range});
    if (CircleCollider2D* circle = _circleCollider.Get()) circle->SetRadius(range);
}

void TankRange::ShowRange(bool bInShow) {
    // Hiding only lowers the opacity to 0.01; the image stays active.
    if (Image* image = _image.Get()) image->SetColor(Color{1, 1, 1, bInShow ? 0.2f : 0.01f});
}

void TankRange::SearchTarget() {
    StopRoutine(_coSearchTarget);
    _coSearchTarget = StartRoutine(CoSearchTarget());
}

void TankRange::StopSearchTarget() {
    // Forgetting the target matters for ONE_TARGET kinds, whose next search would otherwise report
    // it again.
    _targetTank = nullptr;
    StopRoutine(_coSearchTarget);
}

EnemyTank* TankRange::ChooseTarget(const std::vector<EnemyTank*>& candidates) const {
    const E_TARGET_TYPE rule = _tankBaseData.PriorityTargetA;
    if (!KnownRule(rule)) return nullptr;
    const bool reachesFlying = _tankBaseData.tanktype == TANKTYPE::ENEMY_FLY;
    const bool flyingFirst = _tankBaseData.PriorityTargetB == E_PRIORITY_TARGET::FLY;
    const Vec2 centre = GetTransform().Position().XY();
    EnemyTank* choice = nullptr;
    float choiceD = 0;
    for (EnemyTank* candidate : candidates) {
        if (!candidate) continue;
        // Dropped before any comparison, so the preference for flying units has an effect only for
        // kinds that can reach them.
        if (candidate->bFlying() && !reachesFlying) continue;
        const float d = Vec2::Distance(candidate->GetTransform().Position().XY(), centre);
        // The first eligible monster is taken without a contest, which gives the rules something
        // to compare with.
        if (!choice) {
            choice = candidate;
            choiceD = d;
            continue;
        }
        // The rule decides only between two of the same sort: under NEAREST a flying unit at 300
        // beats a ground unit at 50.
        if (flyingFirst && candidate->bFlying() != choice->bFlying()) {
            // A flying unit beats any ground unit; a ground unit never beats a flying one.
            if (candidate->bFlying()) {
                choice = candidate;
                choiceD = d;
            }
            continue;
        }
        if (Better(rule, *candidate, d, *choice, choiceD)) {
            choice = candidate;
            choiceD = d;
        }
    }
    return choice;
}

Routine TankRange::CoSearchTarget() {
    maxDistancetoTarget = 0;
    QueryFilter filter;
    filter.includeTriggers = true;
    while (true) {
        // A ONE_TARGET kind sticks to the monster it has; other kinds choose afresh on each
        // search.
        if (_tankBaseData.SearchingTarget == SERCHING_TARGET::ONE_TARGET && _targetTank) {
            Del_SetTarget(_targetTank.Get(), false);
            co_return;
        }
        std::vector<EnemyTank*> candidates;
        if (CircleCollider2D* circle = _circleCollider.Get()) {
            for (Collider2D* hit : Engine::Current().Physics().OverlapCollider(*circle, filter))
                if (auto* enemy = hit->Owner().GetComponent<EnemyTank>()) candidates.push_back(enemy);
        }
        EnemyTank* chosen = ChooseTarget(candidates);
        // A chosen monster that is not ready yet is neither stored nor reported as missing; the
        // loop looks again after the wait.
        if (chosen && chosen->bReady) {
            _targetTank = chosen;
            const float half = chosen->GetTransform().Size().x * 0.5f;
            const float radius = _circleCollider ? _circleCollider->Radius() : static_cast<float>(_tankBaseData.baseRange);
            // The margin lets a monster's edge count as inside. For a width of 100, half is 50,
            // the root about 70.7 and the margin about 42.4, so a radius of 200 loses it beyond
            // 242.4. Height plays no part.
            maxDistancetoTarget = 0.6f * std::sqrt(half * half + half * half) + radius;
            MeasureDistance();
            Del_SetTarget(chosen, false);
            co_return;
        }
        if (!chosen) Del_SetTarget(nullptr, false);
        co_await Seconds(waitforSec);
        // A frozen battle searches nothing.
        while (GameController::instance && GameController::instance->bPause()) co_await NextFrame{};
    }
}

void TankRange::CheckTarget() {
    EnemyTank* target = _targetTank.Get();
    if (!target) {
        Del_SetTarget(nullptr, false);
        return;
    }
    if (target->isDead()) {
        // Cleared before the callback, so a search started from there does not find the dead
        // monster still stored.
        _targetTank = nullptr;
        Del_SetTarget(nullptr, false);
        return;
    }
    MeasureDistance();
    if (nowDistanceToTarget > maxDistancetoTarget) {
        _targetTank = nullptr;
        Del_SetTarget(nullptr, true);
    }
}

// Measures between the monster and the block, two parents up from this object, by their local
// positions. If the target or a parent is missing, the last distance stays.
void TankRange::MeasureDistance() {
    EnemyTank* target = _targetTank.Get();
    SceneObject* holder = Owner().Parent();
    SceneObject* block = holder ? holder->Parent() : nullptr;
    if (!target || !block) return;
    nowDistanceToTarget = Vec3::Distance(target->GetTransform().LocalPosition(), block->GetTransform().LocalPosition());
}
