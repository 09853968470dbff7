#pragma once
// An audio player on a scene object: one clip with volume, mute and loop, played now or after a
// delay, plus overlapping one-shots. Disabling the object stops it. Time runs in real seconds.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AudioDevice.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<const AudioClip> clip);
    // The clip at a resource path ("Sound/BGM/World"); false, and no clip, when there is none.
    bool SetClipByPath(std::string_view path);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }

    float Volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool Mute() const { return mute_; }
    void SetMute(bool mute);       // a muted source keeps playing silently
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // (Re)starts the clip from its beginning; nothing without a clip or while the object is off.
    void Play();
    void PlayDelayed(double seconds);
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip (also while still delayed) or any one-shot plays.
    bool IsPlaying() const;
    // Plays `clip` once over whatever plays, at volume × volumeScale; Play and SetClip leave it alone.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    // Seconds into the clip.
    double Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay() const;
    float Effective(float scale = 1.0f) const { return mute_ ? 0.0f : volume_ * scale; }
    void ApplyVolume();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    VoiceId voice_ = 0;
    std::vector<std::pair<VoiceId, float>> oneShots_;  // voice, volume scale
};

}  // namespace engine
