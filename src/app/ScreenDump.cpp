/*
 * Builds one JSON snapshot of what the player sees and holds: scene, frame, popups, visible
 * elements and a record summary. Take() only reads from the engine, the popup controller and
 * RecordView. Ordered JSON keeps the fields in the order they are added here.
 */
#include "app/ScreenDump.h"

#include <cmath>

#include "app/RecordView.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/ui/UiScanner.h"
#include "ui/PopupController.h"

using nlohmann::ordered_json;

namespace {
// Canvas units to a tenth: enough to place a press, and steady across builds.
double Tenth(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }
}  // namespace

ordered_json ScreenDump::Take(engine::Engine& engine) {
    ordered_json j;
    engine::Scene* scene = engine.ActiveScene();
    // With no active scene the name is an empty string, so the field is present in every dump.
    j["scene"] = scene ? scene->Name() : "";
    j["frame"] = engine.Clock().frameCount;
    ordered_json popups = ordered_json::array();
    // Without a controller, "popups" stays an empty array; entries whose popup pointer is null are
    // skipped.
    if (PopupController* controller = PopupController::instance.Get())
        for (const auto& popup : controller->GetOpenPopupList())
            if (PopupBase* p = popup.Get()) popups.push_back(std::string(ToString(p->GetPopupType())));
    j["popups"] = popups;
    ordered_json elements = ordered_json::array();
    for (const engine::UiElement& e : engine::UiScanner::Visible(engine)) {
        ordered_json item;
        item["path"] = e.path;
        item["kind"] = e.kind;
        if (e.hasText) item["text"] = e.text;
        // Only sliders carry a value, rounded to thousandths.
        if (e.kind == "slider") item["value"] = std::round(e.value * 1000.0f) / 1000.0f;
        item["rect"] = {{"x", Tenth(e.rect.min.x)}, {"y", Tenth(e.rect.min.y)}, {"w", Tenth(e.rect.Width())},
                        {"h", Tenth(e.rect.Height())}};
        item["interactable"] = e.interactable;
        elements.push_back(std::move(item));
    }
    j["elements"] = elements;
    j["records"] = RecordView::Summary();
    return j;
}
