#pragma once
// The screen of the desktop rewarded video: a full-screen overlay that counts down five seconds
// ("5", "4", ... "1"), earns its reward when the count ends and closes by its close button, which
// can also be pressed early to skip the video without the reward. Runs on real time.
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class RewardedVideoScreen : public engine::Component {
public:
    static constexpr int kSeconds = 5;
    static constexpr const char* kSkipLabel = "Skip";
    static constexpr const char* kCloseLabel = "Close";

    // Set by the template.
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;

    // Set by the advertisement being shown.
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;

    bool Finished() const { return _finished; }
    void Close();

protected:
    void Start() override;

private:
    engine::Routine CoPlay();

    bool _finished = false;
    bool _closed = false;
    engine::RoutineId _co;
};
