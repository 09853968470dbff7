#pragma once
// The battle screen: waves, timers, battle money, counters and the battle buttons.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class UIController : public BaseController {
public:
    static inline engine::Ref<UIController> instance;

    void InitCache() override;
};
