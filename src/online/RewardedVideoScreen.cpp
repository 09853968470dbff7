#include "online/RewardedVideoScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// The button's label in the current language; the English word while no table is loaded.
std::string Label(const char* key, const char* english) {
    const DataTable* tables = TableController::instance ? TableController::instance->dataTable.get() : nullptr;
    const std::string text = tables ? tables->GetText(std::string_view(key)) : std::string();
    return text.empty() ? english : text;
}

}  // namespace

void RewardedVideoScreen::Start() {
    if (closeButton) {
        engine::Ref<RewardedVideoScreen> self(this);
        closeButton->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
    if (closeLabel) closeLabel->SetText(Label("ad_skip", kSkipLabel));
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
    if (closeLabel) closeLabel->SetText(Label("ad_close", kCloseLabel));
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
