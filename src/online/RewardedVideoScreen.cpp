#include "online/RewardedVideoScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void RewardedVideoScreen::Start() {
    if (closeButton) {
        engine::Ref<RewardedVideoScreen> self(this);
        closeButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
    if (closeLabel) closeLabel->SetText(kSkipLabel);
    _co = StartRoutine(CoPlay());
}

engine::Routine RewardedVideoScreen::CoPlay() {
    double elapsed = 0;
    while (elapsed < kSeconds) {
        const int left = kSeconds - static_cast<int>(std::floor(elapsed));
        if (countdown) countdown->SetText(std::to_string(left));
        if (progress) progress->SetFillAmount(static_cast<float>(elapsed / kSeconds));
        co_await engine::NextFrame{};
        // An advertisement plays on in a paused or sped-up game.
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    if (countdown) countdown->SetText("");
    if (progress) progress->SetFillAmount(1.0f);
    if (closeLabel) closeLabel->SetText(kCloseLabel);
    _finished = true;
    if (onRewardEarned) onRewardEarned();
}

void RewardedVideoScreen::Close() {
    if (_closed) return;
    _closed = true;
    // A close in the frame the count would end must not earn the reward after all.
    StopRoutine(_co);
    Owner().Destroy();
    if (onClosed) onClosed();
}
