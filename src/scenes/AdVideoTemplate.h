#pragma once
// The template of the desktop rewarded video's screen ("Prefabs/Ads/RewardedVideo"): a full-screen
// overlay above every popup with a title, the countdown, a progress bar and the close button.
namespace engine {
class Resources;
}

// Once per run, with the other templates.
void RegisterAdVideoTemplate(engine::Resources& resources);
