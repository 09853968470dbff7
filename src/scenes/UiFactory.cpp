/*
 * Assembles small UI trees in canvas units: a helper creates a child under the given parent, sets
 * its position and size, adds the component and returns a reference to it. The parent owns the
 * child, so that reference is valid only while the parent's tree lives. Canvas differs in handing
 * back an unattached root that the caller must place. MakeButton and Input start from Panel and
 * add their texts through Label.
 */
#include "scenes/UiFactory.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

using namespace engine;

std::unique_ptr<SceneObject> UiFactory::Canvas(const std::string& name, int sortOrder) {
    auto root = SceneObject::Create(name);
    auto& canvas = root->AddComponent<engine::Canvas>();
    canvas.SetSortOrder(sortOrder);
    Transform& t = root->GetTransform();
    // Centring the root on the canvas makes child positions count from the screen's middle: with
    // 720 x 1280 the root sits at (360, 640), and a child at y 580 lies 60 units below the top
    // edge.
    t.SetLocalPosition({Camera::kCanvasSize.x * 0.5f, Camera::kCanvasSize.y * 0.5f, 0});
    t.SetSize(Camera::kCanvasSize);
    return root;
}

Image& UiFactory::Panel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                        const std::string& sprite, Color color) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<Image>(AtlasSprite{kAtlas, sprite});
    image.SetColor(color);
    return image;
}

Text& UiFactory::Label(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                       const std::string& text, int fontSize, Alignment alignment, Color color) {
    SceneObject& o = parent.CreateChild(name);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetSize(size);
    auto& label = o.AddComponent<Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetColor(color);
    return label;
}

Button& UiFactory::MakeButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                              const std::string& sprite, const std::string& label, int fontSize) {
    Image& image = Panel(parent, name, position, size, sprite);
    // The button shares the picture's object, so picture and button have the same rectangle.
    SceneObject& o = image.Owner();
    auto& button = o.AddComponent<Button>();
    Label(o, "Text", {0, 0}, size, label, fontSize);
    return button;
}

InputField& UiFactory::Input(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size,
                             const std::string& placeholder, int fontSize) {
    Image& back = Panel(parent, name, position, size, "", Color{0.93f, 0.94f, 0.96f, 1});
    SceneObject& o = back.Owner();
    auto& field = o.AddComponent<InputField>();
    // The texts are centred in the box, so taking 32 off the width leaves 16 units free on either
    // side: a 400 wide box gets 368 wide texts.
    const Vec2 inner{size.x - 32, size.y};
    field.SetTextComponent(&Label(o, "Text", {0, 0}, inner, "", fontSize, Alignment::MiddleLeft, Color{0.1f, 0.1f, 0.12f, 1}));
    Text& hint = Label(o, "Placeholder", {0, 0}, inner, placeholder, fontSize, Alignment::MiddleLeft,
                       Color{0.45f, 0.47f, 0.52f, 1});
    // The field takes the placeholder's object here, while the typed text above is passed as a
    // component.
    field.SetPlaceholder(&hint.Owner());
    return field;
}
