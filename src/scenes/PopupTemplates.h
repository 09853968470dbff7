#pragma once
// The popup canvas and the templates of the message dialogs ("Prefabs/Popup/Popup_Common",
// "Prefabs/Popup/Popup_Warning", "Prefabs/Popup/Popup_Quit").
namespace engine {
class Resources;
class Scene;
class SceneObject;
}  // namespace engine

// Registers the dialog templates; once per run (a second registration of a path throws).
void RegisterPopupTemplates(engine::Resources& resources);

// The "PopupCanvas" root of a scene: the popup canvas with its PopupController (not yet
// initialised: MainController calls its Init).
engine::SceneObject& CreatePopupCanvas(engine::Scene& scene);
