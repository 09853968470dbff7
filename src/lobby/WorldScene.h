#pragma once
// Entry object of the world scene (the lobby).
#include "engine/Component.h"

class WorldScene : public engine::Component {
protected:
    void Awake() override;

private:
    engine::Routine Loading();
};
