#pragma once
// The UI as a player sees it, for tools that read the screen: every active element that shows on
// the canvas, with its path, kind, text, the part of it on screen and whether a press on it would
// reach it (nothing above it, such as a popup's block, takes the press first).
#include <string>
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {

class Engine;
class SceneObject;

struct UiElement {
    SceneObject* object = nullptr;  // valid until the next frame
    std::string path;               // "Root/child/..." from its scene's root
    std::string kind;               // button, toggle, slider, input, scroll, text or image
    std::string text;               // what it shows (a control: its first label); empty when none
    bool hasText = false;
    float value = 0;                // a slider's value (a progress bar's fill)
    Rect rect;                      // the part inside the canvas and any scroll viewport, canvas units
    bool interactable = false;
};

class UiScanner {
public:
    // Back to front, as drawn. Without `withInput` every element reads as not interactable (that
    // part asks the pointer's hit test once per element).
    static std::vector<UiElement> Visible(const Engine& engine, bool withInput = true);
    static std::string PathOf(const SceneObject& object);
    // The canvas rectangle of the reference screen.
    static Rect Screen();
};

}  // namespace engine
