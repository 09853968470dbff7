#pragma once
// Floating damage numbers of a battle, pooled by their in-use flag. Sits on the damage-text canvas.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Rect.h"
#include "core/BaseController.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class DamageText;

class DamageTextController : public BaseController {
public:
    static inline engine::Ref<DamageTextController> instance;

    // Template path of a damage text (scene data).
    std::string damageTextPrefab;

    void Init() override;
    void InitCache() override;

    engine::Routine ResetGame();
    // A number `damage` rising from `targetTrans`, a little off centre.
    void ShowDamageText(engine::Transform* targetTrans, int damage);
    void DamageTextFinishAnim(DamageText* damageText);

    const std::vector<engine::Ref<DamageText>>& damageTextList() const { return _damageTextList; }

private:
    void KeepInSight(DamageText& text);
    engine::Routine CoPlaceText(engine::Ref<DamageText> text, engine::Ref<engine::SceneObject> target, int damage);

    std::vector<engine::Ref<DamageText>> _damageTextList;
    std::vector<engine::Rect> _shown;  // KeepInSight's scratch: the boxes of the numbers on screen
};
