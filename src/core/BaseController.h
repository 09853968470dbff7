#pragma once
// Base of every controller with a start-up sequence: Init runs InitCache, then InitLocalize.
#include "engine/Component.h"

class BaseController : public engine::Component {
public:
    virtual void Init() {
        InitCache();
        InitLocalize();
    }
    virtual void InitLocalize() {}
    virtual void InitCache() = 0;
};
