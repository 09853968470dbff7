#pragma once
// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
#include <vector>

#include "engine/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyOn() const { return !ActiveToggles().empty(); }
    void SetAllOff();

private:
    friend class Toggle;
    void Join(Toggle& t);
    void Leave(Toggle& t);
    // A member turned on: every other member goes off.
    void TurnedOn(Toggle& t);

    std::vector<Ref<Toggle>> members_;
};

}  // namespace engine
