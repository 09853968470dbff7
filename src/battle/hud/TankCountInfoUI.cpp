/*
 * Keeps one kind's running count and mirrors it in a label reading "x3" for three tanks. SetData
 * picks the kind and its picture, and AddTankCount moves the count by one.
 */
#include "battle/hud/TankCountInfoUI.h"

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TankCountInfoUI::Awake() {
    if (engine::SceneObject* text = Owner().FindChild("tankCount")) _tankCountText = text->GetComponent<engine::Text>();
    if (engine::SceneObject* image = Owner().FindChild("tankImage")) _tankImage = image->GetComponent<engine::Image>();
}

std::string TankCountInfoUI::countText() const { return _tankCountText ? _tankCountText->GetText() : std::string(); }

void TankCountInfoUI::SetData(int tankindex) {
    _tankindex = tankindex;
    if (_tankImage) _tankImage->SetSprite(engine::AtlasSprite{"CommonCharacters", "char_" + std::to_string(tankindex)});
    // The label is not touched here; ResetGame or the next AddTankCount writes it.
    _tankCount = 0;
}

void TankCountInfoUI::ResetGame() {
    _tankCount = 0;
    if (_tankCountText) _tankCountText->SetText("x0");
}

void TankCountInfoUI::AddTankCount(bool bAdd) {
    // There is no floor at zero, so each removal must match an earlier addition.
    _tankCount += bAdd ? 1 : -1;
    if (_tankCountText) _tankCountText->SetText("x" + std::to_string(_tankCount));
}
