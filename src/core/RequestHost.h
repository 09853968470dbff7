#pragma once
// The long-lived component that server requests and saves run on, so that they outlive the popup or
// scene that asked for them. The sign-in controller takes the place when it starts.
#include "engine/Ref.h"

namespace engine {
class Component;
}

class RequestHost {
public:
    static inline engine::Ref<engine::Component> instance;

    // The host while it can run a routine (alive and active), else null.
    static engine::Component* Active();
};
