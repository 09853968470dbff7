#pragma once
// The desktop stand-in for the advertising service's rewarded advertisement: loads (or reports no
// fill), shows the video screen of "Prefabs/Ads/RewardedVideo", and raises the service's events.
// Like the real service it answers later, never inside the call: every event arrives in the next
// frame on the main thread.
//
// Setting (settings store): "Ads_NoFill" = 1 makes every load fail with no fill, for tests and for
// trying the game's "no video ready" paths. Absent or 0: videos load.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

class RewardedVideoStandIn : public std::enable_shared_from_this<RewardedVideoStandIn> {
public:
    static constexpr std::string_view kNoFillKey = "Ads_NoFill";
    static constexpr std::string_view kScreenTemplate = "Prefabs/Ads/RewardedVideo";

    explicit RewardedVideoStandIn(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

    // Events of the service. Subscribe before LoadAd.
    std::function<void()> OnUserEarnedReward;
    std::function<void()> OnAdLoaded;
    std::function<void(const std::string&)> OnAdFailedToLoad;
    std::function<void()> OnAdClosed;

    // Loads with an empty request; answers with OnAdLoaded or OnAdFailedToLoad. Once per advertisement.
    void LoadAd();
    bool IsLoaded() const { return _state == State::Loaded; }
    // Puts the video on screen; nothing unless loaded. An advertisement is shown once.
    void Show();

    // The video screen while it is shown.
    engine::SceneObject* Screen() const { return _screen.Get(); }

private:
    enum class State { New, Loading, Loaded, Failed, Showing, Closed };
    using Event = std::function<void()> RewardedVideoStandIn::*;

    // Raises the event in the next frame, if this advertisement still exists then.
    void Raise(Event event);
    void FinishLoad();

    std::string _adUnitId;
    State _state = State::New;
    engine::Ref<engine::SceneObject> _screen;
};
