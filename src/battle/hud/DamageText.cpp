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
    if (_damageText) _damageText->SetText(CustomUtils::Utils::GetCommaFormat(damage));
    Owner().SetActive(true);
    if (_anim) _anim->Play(kClip, 0.0f);
    StopRoutine(_coCheckEndTime);
    _coCheckEndTime = StartRoutine(CheckEndTime());
}

float DamageText::ClipLength() const {
    return _anim && _anim->HasState(kClip) ? kClipLength : 0.0f;
}

engine::Routine DamageText::CheckEndTime() {
    co_await engine::Seconds{ClipLength()};
    bUseingNow = false;
    Del_FinishAnim();
    Owner().SetActive(false);
}
