/*
 * Shows the reinforce state of one deck tank and passes a click on when it can be paid for.
 * SetTankData gives the button its tank, RefreshUI reads count and points from GameController, and
 * a click runs through OnButtonDownUpgrade to Del_ReinForceTank. The button holds no count of its
 * own, so it must be refreshed whenever points or counts change.
 */
#include "battle/hud/TankUpgradeButton.h"

#include "battle/GameController.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/ConstValue.h"
#include "ui/Utils.h"

namespace {
// One fee per step, so a count below the limit is also a valid index into the fee table. With five
// fees, counts 0 to 4 have a price and 5 is the maximum.
constexpr int kReinforceLimit = static_cast<int>(ConstValue::ReinforceFee.size());

template <typename T>
T* ChildComponent(engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* child = root.FindChild(name);
    return child ? child->GetComponent<T>() : nullptr;
}
}  // namespace

void TankUpgradeButton::Awake() {
    engine::SceneObject& root = Owner();
    _block = root.FindChild("Block");
    tankReinforceCount = ChildComponent<engine::Text>(root, "Count");
    tankUpgradeFee = ChildComponent<engine::Text>(root, "Fee");
    tankImage = ChildComponent<engine::Image>(root, "TankImage");
    tankBackground = ChildComponent<engine::Image>(root, "BG");
    _myButton = GetComponent<engine::Button>();
    _myButtonImage = GetComponent<engine::Image>();
}

void TankUpgradeButton::SetTankData(const InvenTankData& tankinfo) {
    // SetTankData can be called again with another tank, but a second listener would make one
    // click reinforce twice.
    if (!bInit) {
        bInit = true;
        if (_myButton) {
            // A reference, so a click after the button is destroyed does nothing.
            engine::Ref<TankUpgradeButton> self(this);
            _myButton->onClick.AddListener([self] {
                if (self) self->OnButtonDownUpgrade();
            });
        }
    }
    _tankInfo = tankinfo;
    if (tankImage)
        tankImage->SetSprite(engine::AtlasSprite{"CommonCharacters", "char_" + std::to_string(tankinfo.tableIndex)});
}

void TankUpgradeButton::OnButtonDownUpgrade() {
    GameController* game = GameController::instance.Get();
    if (!_tankInfo || !game) return;
    const int kind = _tankInfo->tableIndex;
    const int n = game->GetTankReinforceValue(kind);
    // Count and points are checked afresh at the click, because the overlay is merely a picture of
    // the last refresh.
    if (n >= kReinforceLimit) return;
    if (game->spPoint() < ConstValue::ReinforceFee[static_cast<std::size_t>(n)]) return;
    Del_ReinForceTank(kind);
    // Runs after the handler so that it shows the new count and the next fee.
    RefreshUI();
}

void TankUpgradeButton::RefreshUI() {
    if (!_tankInfo) {
        // A deck slot without a tank hides its button.
        Owner().SetActive(false);
        return;
    }
    GameController* game = GameController::instance.Get();
    if (!game) return;
    const int* count = game->reinforceValue().Find(_tankInfo->tableIndex);
    // A kind with no entry yet leaves the labels as they are.
    if (!count) return;
    const int n = *count;
    if (tankReinforceCount) tankReinforceCount->SetText(std::to_string(n));
    if (n >= kReinforceLimit) {
        _upgradeFee = 0;
        if (tankUpgradeFee) tankUpgradeFee->SetText("Max");
        // At the limit there is no fee to lack, so the overlay goes even with no points left.
        if (_block) _block->SetActive(false);
        return;
    }
    _upgradeFee = ConstValue::ReinforceFee[static_cast<std::size_t>(n)];
    if (tankUpgradeFee) tankUpgradeFee->SetText(CustomUtils::Utils::GetCommaFormat(_upgradeFee));
    // Points equal to the fee are enough.
    if (_block) _block->SetActive(game->spPoint() < _upgradeFee);
}

std::string TankUpgradeButton::countText() const { return tankReinforceCount ? tankReinforceCount->GetText() : std::string(); }
std::string TankUpgradeButton::feeText() const { return tankUpgradeFee ? tankUpgradeFee->GetText() : std::string(); }
bool TankUpgradeButton::overlayShown() const { return _block && _block->ActiveSelf(); }
