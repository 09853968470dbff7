/*
 * Holds references to its member toggles and switches them off through ForceOff, which skips the
 * keep-one-on check.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& ref : members_)
        if (Toggle* t = ref.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllOff() {
    // ForceOff raises listeners, which may make toggles join or leave, so the loop runs over a
    // copy of the list.
    const std::vector<Ref<Toggle>> snapshot = members_;
    for (auto& ref : snapshot)
        if (Toggle* t = ref.Get()) t->ForceOff();
}

void ToggleGroup::Join(Toggle& t) {
    // Joining also clears out references that have become empty.
    std::erase_if(members_, [](const Ref<Toggle>& r) { return !r; });
    members_.emplace_back(&t);
}

void ToggleGroup::Leave(Toggle& t) {
    std::erase_if(members_, [&t](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::TurnedOn(Toggle& on) {
    const std::vector<Ref<Toggle>> snapshot = members_;
    for (auto& ref : snapshot) {
        Toggle* t = ref.Get();
        if (t && t != &on) t->ForceOff();
    }
}

}  // namespace engine
