#include "engine/ComponentList.h"

#include <algorithm>

#include "engine/Component.h"

namespace engine {

void ComponentList::Add(Component& c) {
    std::size_t& slot = c.*slot_;
    if (slot != kNoSlot && slot < items_.size() && items_[slot] == &c) return;
    slot = items_.size();
    items_.push_back(&c);
}

void ComponentList::Remove(Component& c) {
    std::size_t& slot = c.*slot_;
    if (slot != kNoSlot && slot < items_.size() && items_[slot] == &c) {
        items_[slot] = nullptr;
        ++holes_;
    }
    slot = kNoSlot;
}

void ComponentList::Compact() {
    if (holes_ * 8 <= items_.size() + 64) return;  // walks skip a few holes cheaper than a pass
    holes_ = 0;
    std::erase(items_, nullptr);
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->*slot_ = i;
}

void ComponentList::Clear() {
    items_.clear();  // its components may be gone already
    holes_ = 0;
}

}  // namespace engine
