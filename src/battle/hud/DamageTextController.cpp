#include "battle/hud/DamageTextController.h"

#include "battle/hud/DamageText.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

void DamageTextController::Init() {
    BaseController::Init();
    _damageTextList.clear();
}

void DamageTextController::InitCache() { instance = this; }

engine::Routine DamageTextController::ResetGame() {
    for (auto& text : _damageTextList)
        if (text) {
            text->bUseingNow = false;
            text->Owner().SetActive(false);
        }
    co_return;
}

void DamageTextController::ShowDamageText(engine::Transform* targetTrans, int damage) {
    if (!targetTrans) return;
    DamageText* text = nullptr;
    std::erase_if(_damageTextList, [](const engine::Ref<DamageText>& t) { return !t; });
    for (auto& t : _damageTextList)
        if (!t->bUseingNow) {
            text = t.Get();
            break;
        }
    if (!text) {
        engine::SceneObject* made = engine::Engine::Current().Res().Instantiate(damageTextPrefab, &Owner());
        if (!made) return;
        text = made->GetComponent<DamageText>();
        if (!text) text = &made->AddComponent<DamageText>();
        text->InitCache();
        engine::Ref<DamageText> made_ref(text);
        text->Del_FinishAnim = [this, made_ref] { DamageTextFinishAnim(made_ref.Get()); };
        _damageTextList.emplace_back(text);
    }
    text->bUseingNow = true;
    // The number stays under this controller and only takes the target's place: parenting it to
    // the target for a frame would lose it with a boss, whose object is destroyed at its death.
    text->Owner().SetActive(false);
    text->Owner().GetTransform().SetPosition(targetTrans->Position());
    StartRoutine(CoPlaceText(text, &targetTrans->Owner(), damage));
}

engine::Routine DamageTextController::CoPlaceText(engine::Ref<DamageText> text, engine::Ref<engine::SceneObject> target,
                                                  int damage) {
    co_await engine::NextFrame{};
    if (!text) co_return;
    engine::Transform& t = text->Owner().GetTransform();
    if (target) t.SetPosition(target->GetTransform().Position());
    engine::Vec3 local = t.LocalPosition();
    local.x += static_cast<float>(engine::Random::Shared().Range(-35, 35));
    local.z = 0;
    t.SetLocalPosition(local);
    text->InitDamageAndPlay(damage);
}

void DamageTextController::DamageTextFinishAnim(DamageText* damageText) {
    if (!damageText) return;
    damageText->Owner().GetTransform().SetLocalPosition({0, 0, 0});
    damageText->Owner().SetActive(false);
}
