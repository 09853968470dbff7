#pragma once
// Owner of every back-end request: sign-in, the player's tables, rankings and notices.
#include "engine/Component.h"
#include "engine/Ref.h"

class LoginController : public engine::Component {
public:
    static inline engine::Ref<LoginController> instance;

protected:
    void Awake() override;
};
