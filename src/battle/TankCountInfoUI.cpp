/*
 * Counts the tanks of one kind and formats the count as text, such as x3.
 */
#include "battle/TankCountInfoUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TankCountInfoUI::Awake() {}
std::string TankCountInfoUI::countText() const { return "x" + std::to_string(_tankCount); }
void TankCountInfoUI::SetData(int tankindex) {
    _tankindex = tankindex;
    _tankCount = 0;
}
void TankCountInfoUI::ResetGame() { _tankCount = 0; }
// There is no lower bound, so each call with false must match an earlier one with true.
void TankCountInfoUI::AddTankCount(bool bAdd) { _tankCount += bAdd ? 1 : -1; }
