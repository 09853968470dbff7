#include "scenes/AdVideoTemplate.h"

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/RewardedVideoScreen.h"
#include "online/RewardedVideoStandIn.h"
#include "scenes/UiFactory.h"

namespace {

using engine::Color;
using engine::Vec2;

// Above the popup canvas (5) and the loading screen: nothing of the game takes a touch meanwhile.
constexpr int kVideoSortOrder = 100;

std::unique_ptr<engine::SceneObject> BuildVideo() {
    auto root = UiFactory::Canvas("RewardedVideo", kVideoSortOrder);
    auto& screen = root->AddComponent<RewardedVideoScreen>();

    // The full-screen picture also catches every touch meant for what lies beneath.
    engine::SceneObject& video =
        UiFactory::Panel(*root, "Video", {0, 0}, {720, 1280}, "", Color{0.05f, 0.05f, 0.08f, 1.0f}).Owner();
    UiFactory::Panel(video, "Frame", {0, 60}, {640, 360}, "", Color{0.16f, 0.18f, 0.26f, 1.0f});
    screen.title = &UiFactory::Label(video, "Title", {0, 420}, {640, 80}, "Rewarded video", 44);
    UiFactory::Label(video, "Hint", {0, 340}, {640, 60}, "Watch to the end to earn the reward", 26,
                     engine::Alignment::MiddleCenter, Color{0.75f, 0.78f, 0.85f, 1.0f});
    screen.countdown = &UiFactory::Label(video, "CountDown", {0, 60}, {300, 200}, "", 120);

    engine::Image& bar = UiFactory::Panel(video, "Progress", {0, -160}, {640, 16}, "", Color{0.95f, 0.75f, 0.25f, 1.0f});
    bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.0f);
    screen.progress = &bar;

    // A plain face: its label ("Skip", then "Close") is the button's only mark.
    engine::Button& close = UiFactory::MakeButton(video, "Close", {250, 560}, {180, 80}, "common_button_gray_square2",
                                                  RewardedVideoScreen::kSkipLabel, 30);
    screen.closeButton = &close;
    screen.closeLabel = close.Owner().FindChild("Text")->GetComponent<engine::Text>();
    return root;
}

}  // namespace

void RegisterAdVideoTemplate(engine::Resources& resources) {
    resources.RegisterTemplate(std::string(RewardedVideoStandIn::kScreenTemplate), &BuildVideo);
}
