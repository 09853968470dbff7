#pragma once
// Client of the game's own web server.
#include "engine/Component.h"
#include "engine/Ref.h"

class WebController : public engine::Component {
public:
    static inline engine::Ref<WebController> instance;

protected:
    void Awake() override;
};
