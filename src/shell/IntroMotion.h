#pragma once
// Keeps the title screen alive: the logo drops in and breathes, and a convoy of tanks chases a
// band of monsters along a road across the screen, looping (their walk frames are flipbooks). Driven by the game clock, so a
// headless run moves it the same way every time.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

class IntroMotion : public engine::Component {
public:
    struct Walker {
        engine::Ref<engine::SceneObject> object;
        float speed = 0;  // canvas units a second, to the right
    };

    engine::Ref<engine::SceneObject> logo;
    std::vector<Walker> walkers;
    float logoHome = 0;           // the logo's resting height
    float span = 900;             // a walker leaving on the right comes back this far to the left
    static constexpr float kDropTime = 0.8f;

    float Elapsed() const { return _elapsed; }

protected:
    void Update() override;

private:
    float _elapsed = 0;
};
