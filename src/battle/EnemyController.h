#pragma once
// The wave spawner of a battle and the list of living monsters.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class EnemyController : public BaseController {
public:
    static inline engine::Ref<EnemyController> instance;

    void InitCache() override;
};
