#pragma once
// The world map of chapters and the event map.
#include "engine/Ref.h"
#include "core/BaseController.h"

class WorldMapController : public BaseController {
public:
    static inline engine::Ref<WorldMapController> instance;

    void InitCache() override;

protected:
    void Awake() override;
};
