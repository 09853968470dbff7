#pragma once
// The pieces popup and page templates are made of: a full-screen root, pictures, labels (plain or
// localised), game buttons, close buttons and bars, in the game's ink and atlas.
#include <memory>
#include <string>

#include "data/E_LocalizeKey.h"
#include "engine/Math.h"

namespace engine {
class Image;
class SceneObject;
class Slider;
class Text;
}  // namespace engine
namespace CustomUI {
class CommonButton;
}

class TemplateParts {
public:
    static constexpr const char* kCommon = "CommonUIAtlas";
    static constexpr engine::Vec2 kScreen{720.0f, 1280.0f};
    static constexpr engine::Color kInk{0.22f, 0.20f, 0.26f, 1.0f};
    static constexpr engine::Color kSoftInk{0.45f, 0.43f, 0.50f, 1.0f};

    // A root the size of the screen, so that a popup placed at the canvas centre covers it.
    static std::unique_ptr<engine::SceneObject> Root(const char* name);
    // A picture that lets touches through.
    static engine::Image& Picture(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                  engine::Vec2 size, const std::string& sprite, const char* atlas = kCommon);
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size, const std::string& text, int fontSize, engine::Color color = kInk);
    // A label that shows the text of `key` in the current language.
    static engine::Text& Localized(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                   engine::Vec2 size, E_LocalizeKey key, int fontSize, engine::Color color = kInk);
    // A game button: the engine button and its picture, with the game's click behaviour beside them;
    // its label is the child "Text".
    static CustomUI::CommonButton& Button(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                          engine::Vec2 size, const std::string& sprite, int fontSize = 34);
    static engine::Text& ButtonText(CustomUI::CommonButton& button);
    static void LabelKey(CustomUI::CommonButton& button, E_LocalizeKey key);
    // The close button in the top-right corner of a panel.
    static CustomUI::CommonButton& CloseButton(engine::SceneObject& panel, const std::string& name = "CloseButton");
    // A slider over a dark track with a bright fill (and a round handle when it takes input).
    static engine::Slider& Bar(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size, bool interactable, engine::Color fillColor);
};
