#pragma once
// Small helpers for building UI trees in the scene and template builders: canvases, panels,
// labels and buttons placed in canvas units relative to their parent's pivot.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Alignment.h"

namespace engine {
class SceneObject;
class Image;
class Text;
class Button;
class InputField;
}  // namespace engine

class UiFactory {
public:
    // A root object holding a screen-space canvas covering the 720 x 1280 reference canvas.
    static std::unique_ptr<engine::SceneObject> Canvas(const std::string& name, int sortOrder);
    // A rectangle with an image (empty sprite = a plain coloured panel).
    static engine::Image& Panel(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                engine::Vec2 size, const std::string& sprite, engine::Color color = engine::Color::White());
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                               engine::Vec2 size, const std::string& text, int fontSize,
                               engine::Alignment alignment = engine::Alignment::MiddleCenter,
                               engine::Color color = engine::Color::White());
    // A button with a sprite and a centred label child named "Text".
    static engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                      engine::Vec2 size, const std::string& sprite, const std::string& label,
                                      int fontSize = 36);

    // A one-line text entry with its text child "Text" and a grey placeholder child "Placeholder".
    static engine::InputField& Input(engine::SceneObject& parent, const std::string& name, engine::Vec2 position,
                                     engine::Vec2 size, const std::string& placeholder, int fontSize = 34);

    static constexpr const char* kAtlas = "UI";
};
