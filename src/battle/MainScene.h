#pragma once
// Entry object of the battle scene: closes the loading bar and wakes the battle controller.
#include "engine/Component.h"
#include "engine/Ref.h"

class GameController;

class MainScene : public engine::Component {
public:
    engine::Ref<engine::SceneObject> gameController;

protected:
    void Awake() override;

private:
    engine::Routine Loading();
};
