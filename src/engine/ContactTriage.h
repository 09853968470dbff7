#pragma once
// Sorts a contact pass's candidate pairs by the work each needs: a pair of two settled colliders
// keeps the touch it had, a pair whose discs settle the question needs no exact test, and the rest
// are grouped by their two shapes' kinds, so that exact tests of one kind run together and their
// branches go the same way. The sort itself has no branch that depends on the pairs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

class SceneObject;

// What the sort needs of one collider.
struct TriageBody {
    Vec2 center;                         // of both discs
    float inner = 0, outer = 0;          // a disc within the shape and one holding it
    const SceneObject* owner = nullptr;  // pairs on one object are left out
    std::uint8_t kind = 0;               // the shape's kind, below ContactTriage::kKinds
    bool settled = false;                // as it was at the last pass
};

class ContactTriage {
public:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;  // indices into the bodies
    static constexpr unsigned kKinds = 3;
    static constexpr unsigned kGroups = kKinds * kKinds;

    void Sort(const std::vector<TriageBody>& bodies, const std::vector<Pair>& candidates);

    // Both settled: they touch if they touched.
    std::span<const Pair> Settled() const { return {settled_.data(), settledCount_}; }
    // Their inner discs meet: they touch.
    std::span<const Pair> Meeting() const { return {meeting_.data(), meetingCount_}; }
    // Only an exact test can tell; group g holds the pairs of kinds g / kKinds and g % kKinds.
    std::span<const Pair> Unsure(unsigned group) const {
        return {unsure_.data() + group * candidates_, unsureCount_[group]};
    }

private:
    std::vector<Pair> settled_, meeting_;
    std::vector<Pair> unsure_;  // kGroups blocks, each as long as the candidates
    std::size_t candidates_ = 0;
    std::size_t settledCount_ = 0, meetingCount_ = 0;
    std::size_t unsureCount_[kGroups] = {};
};

}  // namespace engine
