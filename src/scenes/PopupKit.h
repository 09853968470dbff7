#pragma once
// Building blocks of the lobby's popup templates: a full-screen root, a framed panel, pictures,
// labels (fixed or localised), game buttons, bars and on/off switches, all in canvas units
// relative to their parent.
#include <memory>
#include <string>

#include "data/E_LocalizeKey.h"
#include "engine/Math.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
class Toggle;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}
class StageRewardItem;

class PopupKit {
public:
    static constexpr const char* kCommon = "CommonUIAtlas";
    static constexpr engine::Color kInk{0.22f, 0.20f, 0.26f, 1.0f};
    static constexpr engine::Color kSoftInk{0.45f, 0.43f, 0.50f, 1.0f};

    // A root covering the screen, so that a popup placed at the canvas centre covers it.
    static std::unique_ptr<engine::SceneObject> Root(const char* name);
    // The framed "Context" panel that holds what the popup shows.
    static engine::SceneObject& Context(engine::SceneObject& root, engine::Vec2 position, engine::Vec2 size);
    static engine::Image& Picture(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                  engine::Vec2 size, const std::string& sprite, const char* atlas = kCommon);
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size, const std::string& text, int fontSize, engine::Color color = kInk);
    static engine::Text& Localized(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                   engine::Vec2 size, E_LocalizeKey key, int fontSize, engine::Color color = kInk);
    // A game button: the engine button and its picture, with the game's click behaviour beside them.
    static CustomUI::CommonButton& Button(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                          engine::Vec2 size, const std::string& sprite, int fontSize = 34);
    // A button with a white localised label.
    static CustomUI::CommonButton& TextButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                              engine::Vec2 size, const std::string& sprite, E_LocalizeKey key,
                                              int fontSize = 32);
    // The round close button in the panel's top right corner.
    static CustomUI::CommonButton& CloseButton(engine::SceneObject& context, const std::string& name = "CloseButton");
    // Fills a framed slot of 104 x 124 with one reward's parts: icon, count, a "nothing" mark and
    // the check of a reward already taken.
    static StageRewardItem& RewardSlot(engine::SceneObject& slot);
    // A bar over a dark track; an interactable one has a round handle.
    static engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size, bool interactable, engine::Color fillColor);
    // A round switch showing an "on" or an "off" picture (both children, the caller shows one).
    static engine::Toggle& Switch(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                  engine::SceneObject*& on, engine::SceneObject*& off, const char* onIcon,
                                  const char* offIcon);
};
