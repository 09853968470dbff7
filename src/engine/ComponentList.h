#pragma once
// Components in the order they joined, each keeping its place in the list in a slot of its own,
// so removal is immediate. Removal leaves a hole (a walk over the list may go on meanwhile) and
// Compact closes the holes, keeping the order, once they are worth a pass over the list.
#include <cstddef>
#include <vector>

namespace engine {

class Component;

class ComponentList {
public:
    using Slot = std::size_t Component::*;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    explicit ComponentList(Slot slot) : slot_(slot) {}

    void Add(Component& c);     // appended unless already in
    void Remove(Component& c);  // a hole where it was
    void Compact();
    void Clear();

    std::size_t Size() const { return items_.size(); }
    Component* At(std::size_t i) const { return items_[i]; }  // nullptr for a hole

private:
    Slot slot_;
    std::vector<Component*> items_;
    std::size_t holes_ = 0;
};

}  // namespace engine
