#pragma once
// In-app purchases through the platform store.
#include "engine/Component.h"
#include "engine/Ref.h"

class IAPController : public engine::Component {
public:
    static inline engine::Ref<IAPController> instance;

protected:
    void Awake() override;
};
