#pragma once
// 2D trigger world: the registered colliders, overlap queries, ray casts and contact-begin events.
// Every query answers from the colliders' current transforms and lists hits in creation order.
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ContactTriage.h"
#include "engine/GridBroadphase.h"
#include "engine/Math.h"
#include "engine/TouchingPairs.h"
#include "engine/Ref.h"
#include "engine/Shape2D.h"

namespace engine {

class Collider2D;
class Component;
class SceneObject;

// Narrows a query: by the owner's layer (one bit per layer 0..31), by the owner's exact tag
// (empty: any), and whether trigger colliders count.
struct QueryFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;
    std::string_view tag;
    bool includeTriggers = true;
    bool Accepts(const Collider2D& collider) const;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    float distance = 0;
};

class Physics2D {
public:
    using RaycastHit2D = engine::RaycastHit2D;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint, QueryFilter filter = {}) const;
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, QueryFilter filter = {}) const;
    std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, QueryFilter filter = {}) const;
    // Every other collider overlapping this one's current shape, except those on the same object;
    // the collider itself need not be registered.
    std::vector<Collider2D*> OverlapCollider(const Collider2D& collider, QueryFilter filter = {}) const;
    Collider2D* OverlapPoint(Vec2 worldPoint, QueryFilter filter = {}) const;  // first hit or nullptr

    // Hits by distance, ties in creation order. A collider holding the origin is hit at distance 0.
    // A zero direction (such as the view axis reduced to the plane) asks what holds the origin.
    std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float maxDistance = kUnlimited,
                                         QueryFilter filter = {}) const;
    std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float maxDistance = kUnlimited,
                                        QueryFilter filter = {}) const;

    // Sends OnTriggerEnter for every pair that began to overlap since the last pass: to each
    // active, enabled component of both objects, with the other object's collider, pairs in order
    // of their creation serials.
    void ContactPass();

    float CellSize() const { return broadphase_.CellSize(); }
    void SetCellSize(float size) { broadphase_.SetCellSize(size); }

    // Whether colliders on these two layers (0..31) report contacts to each other; every pair of
    // layers does until told otherwise. Queries ignore this. Throws std::out_of_range for other
    // layers; objects on those always report contacts.
    void SetLayerContacts(int layerA, int layerB, bool contacts);
    bool LayerContacts(int layerA, int layerB) const;

    // Registered colliders in creation order.
    const std::vector<Collider2D*>& Colliders() const { return colliders_; }

private:
    friend class Collider2D;
    using SerialPair = std::pair<std::uint64_t, std::uint64_t>;

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    bool TakesPart(const Ref<Collider2D>& collider) const;
    // The colliders that can meet another in this pass, in creation order; same: the list is the
    // last pass's.
    const std::vector<Collider2D*>& Meeting(bool& same);
    // The candidate pairs of the pass's colliders: tested directly, group against group, when
    // that takes few tests, else by the grid.
    void FindCandidates(bool filtered);
    static unsigned GroupOfLayer(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<unsigned>(layer) : kOtherLayers;
    }
    PairFilter GroupFilter(unsigned group) const {
        return group < 32 ? PairFilter{1u << group, contactMask_[group]} : PairFilter{};
    }
    void Touch(std::uint32_t i, std::uint32_t j);
    void Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other);
    std::vector<Collider2D*> Collect(const Shape2D& probe, const QueryFilter& filter, const SceneObject* skipOwner) const;

    std::vector<Collider2D*> colliders_;  // sorted by serial
    std::uint32_t contactMask_[32];       // per layer, the layers it reports contacts with
    bool allLayersContact_ = true;
    GridBroadphase broadphase_;
    TouchingPairs touching_;  // pairs overlapping, by the pass that last found them so
    bool inPass_ = false;
    bool listChanged_ = true;  // colliders_ changed since the last pass
    std::uint64_t passes_ = 0;  // contact passes so far

    // Scratch of one pass. Colliders are grouped by layer (kOtherLayers: outside 0..31), as
    // every collider of a group has the same filter.
    static constexpr unsigned kOtherLayers = 32, kLayerGroups = 33;
    // Up to this many box tests a pass tests the boxes directly; beyond, the grid is cheaper.
    static constexpr std::uint64_t kDirectTests = 512;
    std::vector<int> layerOf_;           // by registered collider, as last seen
    std::uint64_t layerChangesSeen_ = 0;  // SceneObject::LayerChanges() when layerOf_ was last right
    std::vector<std::uint8_t> groupOf_;  // by registered collider
    std::uint32_t groupCount_[kLayerGroups] = {};
    std::uint64_t meetingGroups_ = 0;     // groups whose colliders take part, one bit each
    std::vector<std::pair<std::uint8_t, std::uint8_t>> groupPairs_;  // of those, the pairs that meet
    std::uint64_t directTests_ = 0;       // box tests between them when tested directly
    bool meetingAll_ = false;             // the last pass took every collider
    std::vector<Collider2D*> meeting_;    // else the colliders of those groups, in creation order
    std::vector<std::uint8_t> meetingGroupOf_;
    std::vector<std::uint32_t> members_;  // indices into meeting_, group by group
    std::vector<const Shape2D*> shapes_;  // the colliders' kept shapes
    std::vector<Aabb2> bounds_;
    std::vector<PairFilter> filters_;
    std::vector<TriageBody> bodies_;
    std::vector<std::uint64_t> serials_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> candidates_;
    ContactTriage triage_;
    std::vector<std::pair<SerialPair, std::pair<std::uint32_t, std::uint32_t>>> began_;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered_;
    std::vector<Ref<Component>> receivers_;
};

}  // namespace engine
