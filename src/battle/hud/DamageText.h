#pragma once
// One floating damage number: its text and rise animation; free again when the clip has played.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

class DamageText : public engine::Component {
public:
    static constexpr const char* kClip = "DamageText";
    // Length of the rise clip the damage-text template gives its animator.
    static constexpr float kClipLength = 0.8f;

    std::function<void()> Del_FinishAnim = [] {};
    bool bUseingNow = false;

    void InitCache();
    void InitDamageAndPlay(int damage);
    engine::Text* text() const { return _damageText.Get(); }
    // The box the shown number takes, in the canvas's units: as wide as its digits.
    engine::Vec2 extent() const { return _extent; }
    // How far the rise clip carries the number up.
    static constexpr float kRise = 60.0f;
    float ClipLength() const;

private:
    engine::Routine CheckEndTime();

    engine::Ref<engine::Text> _damageText;
    engine::Ref<engine::Animator> _anim;
    engine::RoutineId _coCheckEndTime;
    engine::Vec2 _extent;
};
