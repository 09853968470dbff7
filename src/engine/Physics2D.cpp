/*
 * Answers overlap and ray queries over the registered colliders and tells components when two
 * colliders start to touch. The collider list is kept in serial order, which also orders query
 * results and callbacks. ContactPass takes the colliders whose layers can meet, refreshes
 * per-index scratch arrays, finds pairs with overlapping boxes and tests the shapes where needed;
 * pairs new since the last pass lead to OnTriggerEnter. Register, Unregister and SetLayerContacts
 * set listChanged_, which makes the next pass distrust what it kept.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "engine/Collider2D.h"
#include "engine/SceneObject.h"

namespace engine {

namespace {

// Looks up the whole parent chain, so a child of an object awaiting destruction counts as pending
// too.
bool DestroyPending(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (o->IsPendingDestroy()) return true;
    return false;
}

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool SerialLess(const Collider2D* c, std::uint64_t serial) { return c->Serial() < serial; }

}  // namespace

bool QueryFilter::Accepts(const Collider2D& collider) const {
    if (!includeTriggers && collider.IsTrigger()) return false;
    const int layer = collider.Owner().Layer();
    // A layer outside 0..31 has no bit in the mask, and shifting by it would be undefined; such a
    // collider passes only a mask with every bit set.
    const bool layerOk = layer >= 0 && layer < 32 ? ((layerMask >> layer) & 1u) != 0 : layerMask == 0xFFFFFFFFu;
    if (!layerOk) return false;
    return tag.empty() || collider.CompareTag(tag);
}

Physics2D::Physics2D() { std::fill(std::begin(contactMask_), std::end(contactMask_), 0xFFFFFFFFu); }

void Physics2D::SetLayerContacts(int layerA, int layerB, bool contacts) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32)
        throw std::out_of_range("layer contacts: layers are 0..31, got " + std::to_string(layerA) + " and " +
                                std::to_string(layerB));
    const std::uint32_t a = 1u << layerA, b = 1u << layerB;
    // Both rows are written, so the relation stays symmetric: separating layers 2 and 5 clears bit
    // 5 in row 2 and bit 2 in row 5.
    contactMask_[layerA] = contacts ? contactMask_[layerA] | b : contactMask_[layerA] & ~b;
    contactMask_[layerB] = contacts ? contactMask_[layerB] | a : contactMask_[layerB] & ~a;
    listChanged_ = true;  // which colliders take part is worked out again
    allLayersContact_ = std::all_of(std::begin(contactMask_), std::end(contactMask_),
                                    [](std::uint32_t m) { return m == 0xFFFFFFFFu; });
}

bool Physics2D::LayerContacts(int layerA, int layerB) const {
    // Layers without a row in the table contact everything.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return true;
    return (contactMask_[layerA] >> layerB) & 1u;
}

Physics2D::~Physics2D() {
    // Colliders may outlive the world; clearing their back pointers keeps them from using it
    // afterwards.
    for (Collider2D* c : colliders_) c->physics_ = nullptr;
}

void Physics2D::Register(Collider2D& collider) {
    if (collider.physics_ == this) return;
    // A collider belongs to one world at a time, so it leaves the old one before it joins this
    // one.
    if (collider.physics_) collider.physics_->Unregister(collider);
    // Inserting at the serial's place rather than at the end keeps the list sorted even when an
    // older collider registers late. Unregister's binary search depends on that order.
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), collider.Serial(), SerialLess);
    colliders_.insert(it, &collider);
    listChanged_ = true;
    collider.physics_ = this;
    collider.contactPass_ = 0;  // new to the passes: its pairs are tested afresh
}

void Physics2D::Unregister(Collider2D& collider) {
    if (collider.physics_ != this) return;
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), collider.Serial(), SerialLess);
    if (it != colliders_.end() && *it == &collider) colliders_.erase(it);
    listChanged_ = true;
    collider.physics_ = nullptr;
    collider.contactPass_ = 0;
    // A collider that leaves breaks its contacts: coming back on the same spot is a new contact.
    const std::uint64_t s = collider.Serial();
    touching_.Forget(s);
}

std::vector<Collider2D*> Physics2D::Collect(const Shape2D& probe, const QueryFilter& filter,
                                            const SceneObject* skipOwner) const {
    std::vector<Collider2D*> out;
    const Aabb2 reach = probe.Bounds();
    for (Collider2D* c : colliders_) {
        // The owner is compared, not the collider, so every collider on the skipped object is left
        // out. A null skipOwner skips nothing.
        if (&c->Owner() == skipOwner || !filter.Accepts(*c)) continue;
        const Shape2D& s = c->CurrentShape();
        // The cheap box test comes first and spares most distant shapes the exact one.
        if (reach.Overlaps(s.Bounds()) && probe.Overlaps(s)) out.push_back(c);
    }
    return out;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint, QueryFilter filter) const {
    if (!Finite(worldPoint)) return {};
    // A circle of radius 0 stands for the point, so the point query shares Collect.
    return Collect(Shape2D::Circle(worldPoint, 0), filter, nullptr);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, QueryFilter filter) const {
    if (!Finite(center) || !std::isfinite(radius)) return {};
    return Collect(Shape2D::Circle(center, radius), filter, nullptr);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, QueryFilter filter) const {
    if (!Finite(center) || !Finite(size) || !std::isfinite(angleDeg)) return {};
    // The public size is the full width and height, while the shape takes half of each.
    return Collect(Shape2D::Box(center, size * 0.5f, angleDeg), filter, nullptr);
}

std::vector<Collider2D*> Physics2D::OverlapCollider(const Collider2D& collider, QueryFilter filter) const {
    return Collect(collider.WorldShape(), filter, &collider.Owner());
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint, QueryFilter filter) const {
    if (!Finite(worldPoint)) return nullptr;
    // The first match in serial order wins, so among overlapping colliders the oldest is returned.
    for (Collider2D* c : colliders_) {
        if (!filter.Accepts(*c)) continue;
        const Shape2D& s = c->CurrentShape();
        const Aabb2 b = s.Bounds();
        if (worldPoint.x >= b.min.x && worldPoint.x <= b.max.x && worldPoint.y >= b.min.y && worldPoint.y <= b.max.y &&
            s.Contains(worldPoint))
            return c;
    }
    return nullptr;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float maxDistance,
                                                QueryFilter filter) const {
    std::vector<RaycastHit2D> hits;
    // Infinity is allowed as a distance and means an unlimited ray; NaN is refused because
    // comparisons with it would fail silently.
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance)) return hits;
    maxDistance = std::max(maxDistance, 0.0f);
    const float len = direction.Length();
    // A direction too short to normalise turns the ray into a point test: colliders containing the
    // origin are hit at distance 0.
    const bool pointOnly = len < 1e-6f;
    const Vec2 dir = pointOnly ? Vec2{} : direction / len;
    for (Collider2D* c : colliders_) {
        if (!filter.Accepts(*c)) continue;
        const Shape2D& s = c->CurrentShape();
        if (pointOnly) {
            if (s.Contains(origin)) hits.push_back({c, origin, 0.0f});
        } else if (std::optional<float> t = s.Raycast(origin, dir, maxDistance)) {
            // dir has length 1, so t is a distance in world units. For direction (3, 4) it is
            // (0.6, 0.8), and t = 10 puts the hit at origin + (6, 8).
            hits.push_back({c, origin + dir * *t, *t});
        }
    }
    // Collected in creation order, so a stable sort leaves ties in that order.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float maxDistance, QueryFilter filter) const {
    std::vector<RaycastHit2D> hits = RaycastAll(origin, direction, maxDistance, filter);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

bool Physics2D::TakesPart(const Ref<Collider2D>& ref) const {
    const Collider2D* c = ref.Get();
    // Registration, enabled state and pending destruction are all checked at the moment of the
    // call, because an earlier callback may have changed any of them.
    return c && c->physics_ == this && c->IsActiveAndEnabled() && !DestroyPending(c->Owner());
}

void Physics2D::Deliver(const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    if (!TakesPart(self) || !TakesPart(other)) return;
    // Callbacks may add or remove components, so the receivers are fixed first.
    receivers_.clear();
    // receivers_ is scratch shared by all deliveries. ContactPass turns away nested passes through
    // inPass_, so a callback cannot refill the list while the loop below walks it.
    for (const auto& c : self->Owner().Components()) receivers_.emplace_back(c.get());
    for (const Ref<Component>& r : receivers_) {
        // Repeated before every receiver: the previous one may have disabled, moved or destroyed
        // either collider.
        if (!TakesPart(self) || !TakesPart(other)) return;
        Component* c = r.Get();
        if (c && c->IsActiveAndEnabled()) c->OnTriggerEnter(*other.Get());
    }
}

void Physics2D::Touch(std::uint32_t i, std::uint32_t j) {
    // Contacts are remembered by serial because the indices i and j hold for this pass alone; they
    // go along only to find the colliders again.
    const SerialPair key{serials_[i], serials_[j]};
    if (!touching_.Touch(key)) began_.push_back({key, {i, j}});
}

// Returns the colliders worth testing in this pass. `same` reports whether they are the same ones
// at the same indices as last time, which lets ContactPass reuse its scratch arrays.
const std::vector<Collider2D*>& Physics2D::Meeting(bool& same) {
    const bool listSame = !listChanged_;
    listChanged_ = false;
    if (allLayersContact_) {
        // The previous pass must also have used the full list; after a filtered pass the scratch
        // arrays are indexed by meeting_ instead.
        same = listSame && meetingAll_;
        meetingAll_ = true;
        // Without layers every collider is of one group.
        const std::uint64_t n = colliders_.size();
        groupCount_[kOtherLayers] = static_cast<std::uint32_t>(n);
        meetingGroups_ = std::uint64_t{1} << kOtherLayers;
        groupPairs_.assign(1, {kOtherLayers, kOtherLayers});
        // Each pair once: 5 colliders make 10 tests.
        directTests_ = n * (n - (n > 0)) / 2;
        return colliders_;
    }
    const std::size_t all = colliders_.size();
    // While the list stays and no collider changed layers, the groups and the colliders taking
    // part stay too.
    bool layersSame = listSame && !meetingAll_ && layerOf_.size() == all;
    // The counter is not tied to this world's colliders, so a change in it only prompts a
    // comparison of their layers with the ones seen last time.
    if (layersSame && SceneObject::LayerChanges() != layerChangesSeen_) {
        const int* seen = layerOf_.data();
        bool differ = false;
        for (std::size_t i = 0; i < all; ++i) differ |= colliders_[i]->Owner().Layer() != seen[i];
        layersSame = !differ;
    }
    layerChangesSeen_ = SceneObject::LayerChanges();
    meetingAll_ = false;
    if (layersSame) {
        same = true;
        return meeting_;
    }
    layerOf_.resize(all);
    groupOf_.resize(all);
    std::fill(std::begin(groupCount_), std::end(groupCount_), 0u);
    std::uint64_t present = 0;
    for (std::size_t i = 0; i < all; ++i) {
        layerOf_[i] = colliders_[i]->Owner().Layer();
        const unsigned g = GroupOfLayer(layerOf_[i]);
        groupOf_[i] = static_cast<std::uint8_t>(g);
        ++groupCount_[g];
        present |= std::uint64_t{1} << g;
    }
    // A group takes part when it reports contacts with a group holding another collider: the
    // crowd on a road waits while no shot flies, the grid's blocks while nothing falls on them.
    std::uint64_t meeting = 0;
    // Walks the set bits from the lowest: countr_zero gives the group and gs &= gs - 1 clears its
    // bit, so 0b10100 visits groups 2 and 4.
    for (std::uint64_t gs = present; gs; gs &= gs - 1) {
        const unsigned g = static_cast<unsigned>(std::countr_zero(gs));
        for (std::uint64_t hs = present; hs; hs &= hs - 1) {
            const unsigned h = static_cast<unsigned>(std::countr_zero(hs));
            // A group that contacts itself needs at least two colliders, since one alone has no
            // partner.
            if (GroupFilter(g).Accepts(GroupFilter(h)) && (g != h || groupCount_[g] > 1)) {
                meeting |= std::uint64_t{1} << g;
                break;
            }
        }
    }
    meetingGroups_ = meeting;
    // The pairs of groups that meet, and how many box tests they take.
    groupPairs_.clear();
    directTests_ = 0;
    for (std::uint64_t gs = meeting; gs; gs &= gs - 1) {
        const unsigned g = static_cast<unsigned>(std::countr_zero(gs));
        // Starting at g's own bit gives each pair of groups once, with h not below g.
        for (std::uint64_t hs = gs; hs; hs &= hs - 1) {
            const unsigned h = static_cast<unsigned>(std::countr_zero(hs));
            if (!GroupFilter(g).Accepts(GroupFilter(h))) continue;
            const std::uint64_t a = groupCount_[g], b = groupCount_[h];
            groupPairs_.emplace_back(g, h);
            // Groups of 3 and 4 that meet themselves and each other cost 3 + 6 + 12 = 21 tests.
            directTests_ += g == h ? a * (a - 1) / 2 : a * b;
        }
    }
    // Equal pointers alone would not prove an unchanged list: a new collider may sit at the
    // address of one that is gone. So any registration change since the last pass rules it out.
    bool unchanged = listSame;
    std::size_t k = 0;
    for (std::size_t i = 0; i < all; ++i) {
        if (!((meeting >> groupOf_[i]) & 1u)) continue;
        Collider2D* c = colliders_[i];
        // The old list is overwritten in place and compared on the way, which saves keeping a
        // second copy.
        if (k < meeting_.size()) {
            unchanged &= meeting_[k] == c;
            meeting_[k] = c;
            meetingGroupOf_[k] = groupOf_[i];
        } else {
            unchanged = false;
            meeting_.push_back(c);
            meetingGroupOf_.push_back(groupOf_[i]);
        }
        ++k;
    }
    // Catches a list that got shorter: its entries may all match while old ones remain behind
    // them.
    unchanged &= k == meeting_.size();
    meeting_.resize(k);
    meetingGroupOf_.resize(k);
    same = unchanged;
    return meeting_;
}

// Fills candidates_ with the index pairs whose boxes overlap, by plain comparison when
// directTests_ is low and through the broadphase when it exceeds kDirectTests.
void Physics2D::FindCandidates(bool filtered) {
    const std::uint32_t n = static_cast<std::uint32_t>(bodies_.size());
    candidates_.clear();
    if (n < 2) return;
    if (directTests_ > kDirectTests) {
        broadphase_.FindPairs(bounds_, filters_, serials_, candidates_);
        return;
    }
    // Group by group, in creation order within each; boxes that are not finite take no part.
    std::uint32_t start[kLayerGroups], end[kLayerGroups];
    std::uint32_t at = 0;
    for (std::uint64_t gs = meetingGroups_; gs; gs &= gs - 1) {
        const unsigned g = static_cast<unsigned>(std::countr_zero(gs));
        // Each group gets its own run in members_, sized by its full count. Groups of 3 and 2
        // start at 0 and 3; end starts level with start and grows as members arrive.
        start[g] = end[g] = at;
        at += groupCount_[g];
    }
    members_.resize(at);
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned g = filtered ? meetingGroupOf_[i] : kOtherLayers;
        members_[end[g]] = i;
        // The index is written first and kept only if its box is finite. Otherwise end stays put,
        // and the group's next member overwrites the entry or the loops below stop before it.
        end[g] += bounds_[i].Finite();
    }
    for (const auto& [g, h] : groupPairs_) {
        for (std::uint32_t x = start[g]; x < end[g]; ++x) {
            const std::uint32_t a = members_[x];
            const Aabb2& box = bounds_[a];
            // Within one group the inner loop starts after x, so no collider meets itself and no
            // pair comes twice.
            for (std::uint32_t y = g == h ? x + 1 : start[h]; y < end[h]; ++y) {
                const std::uint32_t b = members_[y];
                // Group order says nothing about index order, so the smaller index is put first
                // here. Touch builds its key from the pair as it comes, and a swapped pair would
                // look like a different contact.
                if (box.Overlaps(bounds_[b])) candidates_.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
    }
}

void Physics2D::ContactPass() {
    if (inPass_) return;  // a callback asking for another pass waits for the next frame

    const std::uint64_t pass = ++passes_;
    bool sameList = false;
    // While the list stays, the scratch of a collider whose shape was not remade still holds its
    // shape from the last pass.
    const std::vector<Collider2D*>& list = Meeting(sameList);
    const bool filtered = !allLayersContact_;
    const std::size_t n = list.size();
    shapes_.resize(n);
    bounds_.resize(n);
    bodies_.resize(n);
    serials_.resize(n);
    filters_.resize(filtered ? n : 0);
    static_assert(static_cast<unsigned>(Shape2D::Core::Box) < ContactTriage::kKinds);
    for (std::size_t i = 0; i < n; ++i) {
        Collider2D& c = *list[i];
        const Shape2D& shape = c.CurrentShape();
        TriageBody& body = bodies_[i];
        // The arrays outlive the pass, so an entry is refilled only if its index may now mean
        // another collider or its shape was remade.
        if (!sameList || c.shapeRemade_) {
            shapes_[i] = &shape;
            bounds_[i] = shape.Bounds();
            serials_[i] = c.Serial();
            body.center = shape.Center();
            body.inner = shape.InnerRadius();
            body.outer = shape.OuterRadius();
            body.owner = &c.Owner();
            body.kind = static_cast<std::uint8_t>(shape.GetCore());
        }
        // Without filtering every collider gets the same default filter, so the comparison below
        // still notices a switch between filtered and unfiltered passes.
        PairFilter f;
        if (filtered) {
            f = GroupFilter(meetingGroupOf_[i]);
            filters_[i] = f;
        }
        // As it was at the last pass, which it took part in: its pairs touch as they did then.
        body.settled = !c.shapeRemade_ & (c.contactPass_ != 0) & (c.contactPass_ + 1 == pass) &
                       (c.contactCategory_ == f.category) & (c.contactMask_ == f.mask);
        c.shapeRemade_ = false;
        // Written after `settled` is worked out, since that compares against the previous pass's
        // values.
        c.contactPass_ = pass;
        c.contactCategory_ = f.category;
        c.contactMask_ = f.mask;
    }
    FindCandidates(filtered);
    if (candidates_.empty()) {  // most frames of a battle: no shot near anything
        // The contact record must still move on to this pass, although no pair is entered.
        touching_.BeginPass();
        return;
    }
    triage_.Sort(bodies_, candidates_);

    // Indices follow creation order, so each pair's serials come in order (serials are never 0).
    // The pairs themselves come in no set order: only the new ones are sorted, for the calls.
    touching_.BeginPass();
    began_.clear();
    // Settled pairs skip both the shape test and began_, so they cause no callback. Meeting pairs
    // count as touching without a shape test, and only the unsure ones pay for the exact Overlaps.
    for (auto [i, j] : triage_.Settled()) touching_.Keep({serials_[i], serials_[j]});
    for (auto [i, j] : triage_.Meeting()) Touch(i, j);
    for (unsigned g = 0; g < ContactTriage::kGroups; ++g)
        for (auto [i, j] : triage_.Unsure(g))
            if (shapes_[i]->Overlaps(*shapes_[j])) Touch(i, j);
    // Sorted by serials, so callbacks run in the same order whatever order the candidates came in.
    std::sort(began_.begin(), began_.end());
    entered_.clear();
    // Copied into references before the first callback, because callbacks may register or remove
    // colliders and so change the list that these indices point into.
    for (const auto& [key, pair] : began_) entered_.emplace_back(list[pair.first], list[pair.second]);

    inPass_ = true;
    // Clears the flag even when a callback throws; left set, it would make every later ContactPass
    // return at once.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{inPass_};
    for (const auto& [a, b] : entered_) {
        // Each side hears of the other. The second call checks both colliders again, so it is
        // dropped if the first one's callbacks took either out.
        Deliver(a, b);
        Deliver(b, a);
    }
    entered_.clear();
}

}  // namespace engine
