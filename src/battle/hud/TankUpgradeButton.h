#pragma once
// One deck tank's reinforce button on the battle screen: count, fee, and an overlay while the fee
// cannot be paid.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "player/InvenTankData.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

class TankUpgradeButton : public engine::Component {
public:
    std::function<void(int)> Del_ReinForceTank = [](int) {};

    const std::optional<InvenTankData>& tankInfo() const { return _tankInfo; }
    bool bInit = false;

    void SetTankData(const InvenTankData& tankinfo);
    void RefreshUI();
    void OnButtonDownUpgrade();

    // What the button shows, for scripts and tests.
    std::string countText() const;
    std::string feeText() const;
    bool overlayShown() const;

protected:
    void Awake() override;

private:
    std::optional<InvenTankData> _tankInfo;
    engine::Ref<engine::SceneObject> _block;
    engine::Ref<engine::Text> tankReinforceCount;
    engine::Ref<engine::Text> tankUpgradeFee;
    engine::Ref<engine::Image> tankImage;
    engine::Ref<engine::Image> tankBackground;
    engine::Ref<engine::Button> _myButton;
    engine::Ref<engine::Image> _myButtonImage;
    std::int64_t _upgradeFee = 0;
};
