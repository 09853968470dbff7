#pragma once
// Entry object of the intro scene: keeps the screen awake at 60 frames a second, binds the enter
// button to the world scene and starts the controllers.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
}
class MainController;

class IntroScene : public engine::Component {
public:
    engine::Ref<engine::Button> enterButton;
    engine::Ref<MainController> mainController;

protected:
    void Awake() override;

private:
    engine::Routine Loading();
};
