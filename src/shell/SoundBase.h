#pragma once
// One pooled player of battle sounds: plays a clip once and goes back to the pool when it is done.
#include <memory>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundBase : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audiosource;

    // Plays `clip` once with the effect volume and mute flag of the sound controller.
    void SoundPlay(std::shared_ptr<const engine::AudioClip> clip);

protected:
    void Awake() override;
    void Update() override;
};
