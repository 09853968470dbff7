/*
 * Stores the inventory data of the tank the button stands for. Both texts are empty and the
 * overlay reports hidden, whatever data was set.
 */
#include "battle/TankUpgradeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void TankUpgradeButton::Awake() {}
void TankUpgradeButton::SetTankData(const InvenTankData& tankinfo) { _tankInfo = tankinfo; }
void TankUpgradeButton::RefreshUI() {}
void TankUpgradeButton::OnButtonDownUpgrade() {}
std::string TankUpgradeButton::countText() const { return {}; }
std::string TankUpgradeButton::feeText() const { return {}; }
bool TankUpgradeButton::overlayShown() const { return false; }
