#pragma once
// Hit effects of a battle by tank kind, pooled by whether their particles have stopped.
#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "core/BaseController.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class BoomParticle;

class EffectController : public BaseController {
public:
    // The kind whose hits show no effect.
    static constexpr int kNoEffectKind = 12;

    static inline engine::Ref<EffectController> instance;

    // Hit-effect template paths indexed by tank table index (scene data).
    std::vector<std::string> boomEffect;

    void Init() override;
    void InitCache() override;

    engine::Routine ResetGame();
    // Plays the hit effect of kind `tankIndex` where the bullet is.
    void EnemyTankAttacked(engine::Transform* trans_bullet, int tankIndex);
    BoomParticle* GetEffect(int tankIndex);

    // Effects made so far for a kind.
    int EffectCount(int tankIndex) const;

private:
    engine::Ref<engine::SceneObject> _boomEffectParent;
    std::map<int, std::vector<engine::Ref<BoomParticle>>> _dic_BoomEffect;
};
