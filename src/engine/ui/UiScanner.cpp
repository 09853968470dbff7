/*
 * Lists the UI elements that show on the screen, with their kind, path, text and visible
 * rectangle. Visible takes the nodes from UiTree, classifies each by its enabled components, clips
 * it and drops what cannot be seen. On request it also asks the pointer code whether a press would
 * reach the element.
 */
#include "engine/ui/UiScanner.h"

#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

template <typename T>
T* Enabled(const SceneObject& o) {
    for (T* c : o.GetComponents<T>())
        if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}

// The kind of the element an object is, by its most specific component; empty for a plain holder.
const char* KindOf(const SceneObject& o) {
    // The order decides: a button that also carries an Image is reported as a button, not as an
    // image.
    if (Enabled<InputField>(o)) return "input";
    if (Enabled<Button>(o)) return "button";
    if (Enabled<Toggle>(o)) return "toggle";
    if (Enabled<Slider>(o)) return "slider";
    if (Enabled<ScrollView>(o)) return "scroll";
    if (Enabled<Text>(o)) return "text";
    if (Enabled<Image>(o)) return "image";
    return "";
}

bool ShowsText(const Text& t) { return t.Alpha() > 0 && !t.GetText().empty(); }

// A control's label: the first text below it that shows.
const Text* LabelOf(const SceneObject& o) {
    for (Text* t : o.GetComponentsInChildren<Text>())
        if (t->IsActiveAndEnabled() && ShowsText(*t)) return t;
    return nullptr;
}

// PointerHandler is not a Component, so it has to be found by a cast across the object's
// components.
bool TakesPointer(const SceneObject& o) {
    for (auto& c : o.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// A press at the middle of the element reaches a handler that is the element or holds it.
bool Reachable(const Engine& engine, const SceneObject& o, Vec2 at) {
    SceneObject* target = const_cast<Engine&>(engine).Pointer().PressTargetAt(at);
    if (!target || !TakesPointer(*target)) return false;
    // A label inside a button passes, since the button holds it; an element covered by an
    // unrelated object does not.
    if (target != &o && !o.IsChildOf(*target)) return false;
    // A control that is switched off receives the press but does not count as reachable.
    if (const Selectable* s = Enabled<Selectable>(*target)) return s->Interactable();
    return true;
}

}  // namespace

Rect UiScanner::Screen() { return {{0, 0}, Camera::kCanvasSize}; }

std::string UiScanner::PathOf(const SceneObject& object) {
    std::string path = object.Name();
    // Ancestors are put in front, giving the form "Root/Panel/Item".
    for (const SceneObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

std::vector<UiElement> UiScanner::Visible(const Engine& engine, bool withInput) {
    std::vector<UiElement> out;
    for (const UiNode& node : UiTree::Collect(engine)) {
        const SceneObject& o = *node.object;
        const std::string kind = KindOf(o);
        if (kind.empty()) continue;
        const Rect shown = node.rect.Intersect(node.clip).Intersect(Screen());
        // Empty() lets a rectangle of zero width or height through, so the sizes are tested too.
        if (shown.Empty() || shown.Width() <= 0 || shown.Height() <= 0) continue;
        UiElement e;
        e.object = node.object;
        e.kind = kind;
        e.rect = shown;
        if (kind == "text") {
            const Text* t = Enabled<Text>(o);
            // KindOf has already found an enabled Text here, so the pointer is not null.
            if (!ShowsText(*t)) continue;
            e.text = t->DisplayText();
            e.hasText = true;
        } else if (kind == "image") {
            if (Enabled<Image>(o)->Alpha() <= 0) continue;
        } else if (kind == "input") {
            // What the field shows: a password only as its stars.
            e.text = Enabled<InputField>(o)->DisplayText();
            e.hasText = true;
        } else {
            if (kind == "slider") e.value = Enabled<Slider>(o)->Value();
            // Buttons, toggles, sliders and scroll views take the first showing text beneath them;
            // without one, hasText is not set here.
            if (const Text* label = LabelOf(o)) {
                e.text = label->DisplayText();
                e.hasText = true;
            }
        }
        e.path = PathOf(o);
        // Tests the middle of the visible part, so a half-clipped button is judged where it shows.
        // Without withInput the pointer is not queried and this is false.
        e.interactable = withInput && Reachable(engine, o, shown.Center());
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
