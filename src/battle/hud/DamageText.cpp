/*
 * Shows one number, plays its clip and frees itself by timer. bUseingNow is the pool's claim mark:
 * set when the number starts, cleared when the clip's time is over, just before Del_FinishAnim
 * tells the owner.
 */
#include "battle/hud/DamageText.h"

#include "engine/Animator.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

void DamageText::InitCache() {
    if (engine::SceneObject* child = Owner().FindChild("Text")) _damageText = child->GetComponent<engine::Text>();
    _anim = GetComponent<engine::Animator>();
    bUseingNow = false;
}

void DamageText::InitDamageAndPlay(int damage) {
    bUseingNow = true;
    if (engine::Text* label = _damageText.Get()) {
        const std::string shown = CustomUtils::Utils::GetCommaFormat(damage);
        label->SetText(shown);
        // The element is sized to its digits, so that its rectangle is what the player sees and
        // numbers can be kept apart by it.
        const float size = static_cast<float>(label->FontSize());
        // Five characters at font size 40 give a width of 5 * 40 * 0.62 + 12 = 136 and a height of
        // 48.
        _extent = {static_cast<float>(shown.size()) * size * 0.62f + size * 0.3f, size * 1.2f};
        label->Owner().GetTransform().SetSize(_extent);
    }
    Owner().SetActive(true);
    if (_anim) _anim->Play(kClip, 0.0f);
    StopRoutine(_coCheckEndTime);
    _coCheckEndTime = StartRoutine(CheckEndTime());
}

float DamageText::ClipLength() const {
    // Without an animator or the clip the length is 0, so CheckEndTime frees the number without
    // holding it on screen.
    return _anim && _anim->HasState(kClip) ? kClipLength : 0.0f;
}

engine::Routine DamageText::CheckEndTime() {
    co_await engine::Seconds{ClipLength()};
    bUseingNow = false;
    Del_FinishAnim();
    Owner().SetActive(false);
}
