/*
 * Plays the part of a rewarded advertisement as a small state machine: New, Loading, then Loaded
 * or Failed, and from Loaded on to Showing and Closed. Answers are posted to the engine's
 * dispatcher with weak pointers, so the object must be owned by a shared_ptr, and an event for one
 * already released is dropped.
 */
#include "online/RewardedVideoStandIn.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "online/RewardedVideoScreen.h"

// Takes a pointer to the member, not the handler, so the handler looked up is the one subscribed
// at delivery; an empty one is skipped.
void RewardedVideoStandIn::Raise(Event event) {
    engine::Engine::Current().Dispatch().Post([weak = weak_from_this(), event] {
        if (auto self = weak.lock())
            if (auto& fn = (*self).*event) {
                auto keep = fn;  // the handler may replace its own subscription
                keep();
            }
    });
}

void RewardedVideoStandIn::LoadAd() {
    if (_state != State::New) return;
    _state = State::Loading;
    engine::Engine::Current().Dispatch().Post([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->FinishLoad();
    });
}

// Already runs from the dispatcher, so it calls the handlers directly; Raise would put them off
// once more and cannot carry the error text.
void RewardedVideoStandIn::FinishLoad() {
    engine::Engine& eng = engine::Engine::Current();
    std::string error;
    if (_adUnitId.empty())
        error = "no ad unit id";
    else if (eng.Settings().GetInt(kNoFillKey, 0) != 0)
        error = "No fill";
    else if (!eng.Res().HasTemplate(kScreenTemplate))
        error = "no video screen (" + std::string(kScreenTemplate) + ")";

    if (error.empty()) {
        // Set before the handler runs, so that the handler can call Show at once.
        _state = State::Loaded;
        if (OnAdLoaded) {
            auto keep = OnAdLoaded;
            keep();
        }
        return;
    }
    _state = State::Failed;
    if (OnAdFailedToLoad) {
        auto keep = OnAdFailedToLoad;
        keep(error);
    }
}

void RewardedVideoStandIn::Show() {
    if (_state != State::Loaded) return;
    _state = State::Showing;
    engine::Engine& eng = engine::Engine::Current();
    engine::SceneObject* screen = eng.Res().Instantiate(kScreenTemplate, nullptr);
    RewardedVideoScreen* video = screen ? screen->GetComponentInChildren<RewardedVideoScreen>(true) : nullptr;
    if (!video) {
        // A broken screen closes at once rather than leaving the requester waiting for ever.
        if (screen) screen->Destroy();
        _state = State::Closed;
        Raise(&RewardedVideoStandIn::OnAdClosed);
        return;
    }
    // The overlay stays through a scene change, as the service's own activity would.
    eng.MarkSurvive(*screen);
    _screen = screen;
    // The screen's callbacks hold the advertisement weakly, so an open screen does not keep it
    // alive.
    std::weak_ptr<RewardedVideoStandIn> weak = weak_from_this();
    video->onRewardEarned = [weak] {
        if (auto self = weak.lock()) self->Raise(&RewardedVideoStandIn::OnUserEarnedReward);
    };
    video->onClosed = [weak] {
        if (auto self = weak.lock()) {
            self->_state = State::Closed;
            self->Raise(&RewardedVideoStandIn::OnAdClosed);
        }
    };
}
