#pragma once
// The tank grid of a battle: buying, merging, moving, recycling and reinforcing tanks.
#include "engine/Ref.h"
#include "shell/BaseController.h"

class MyTankController : public BaseController {
public:
    static inline engine::Ref<MyTankController> instance;

    void InitCache() override;
};
