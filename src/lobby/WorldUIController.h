#pragma once
// The lobby frame: top bar, bottom tabs and first-visit popups.
#include "engine/Ref.h"
#include "core/BaseController.h"

class WorldUIController : public BaseController {
public:
    static inline engine::Ref<WorldUIController> instance;

    void InitCache() override;
};
