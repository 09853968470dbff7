#pragma once
// The battle: state machine, wave clock and battle money; binds the other battle controllers.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class GameController : public BaseController {
public:
    static inline engine::Ref<GameController> instance;

    void InitCache() override;

protected:
    void Awake() override;
};
