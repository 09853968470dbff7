#pragma once
// Pooled damage numbers of a battle.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class DamageTextController : public BaseController {
public:
    static inline engine::Ref<DamageTextController> instance;

    void InitCache() override;
};
