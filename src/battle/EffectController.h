#pragma once
// Pooled hit effects of a battle.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class EffectController : public BaseController {
public:
    static inline engine::Ref<EffectController> instance;

    void InitCache() override;
};
