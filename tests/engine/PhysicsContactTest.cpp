#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

using PhysicsContact = PhysicsFixture;
using Events = std::vector<std::string>;

TEST_F(PhysicsContact, BeginsOncePerOverlap) {
    Circle("A", {0, 0}, 0.5f);
    auto& b = Circle("B", {3, 0}, 0.5f);
    EXPECT_EQ(Pass(), Events{});
    Move(b, {0.8f, 0});
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
    Move(b, {0.5f, 0});  // still overlapping, moved within
    EXPECT_EQ(Pass(), Events{});
    EXPECT_EQ(Pass(), Events{});
    Move(b, {1.2f, 0});
    EXPECT_EQ(Pass(), Events{});
    Move(b, {0.9f, 0});
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
}

TEST_F(PhysicsContact, EnablingOrActivatingStartsAContact) {
    Circle("A", {0, 0}, 0.5f);
    auto& b = Circle("B", {0.2f, 0}, 0.5f);
    b.SetEnabled(false);
    EXPECT_EQ(Pass(), Events{});
    b.SetEnabled(true);
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
    // Off and on again between two passes, as a pooled object reused at once.
    b.Owner().SetActive(false);
    b.Owner().SetActive(true);
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
    b.Owner().SetActive(false);
    EXPECT_EQ(Pass(), Events{});
    EXPECT_EQ(Pass(), Events{});
}

TEST_F(PhysicsContact, InactiveAndDisabledTakeNoPart) {
    Circle("A", {0, 0}, 0.5f);
    SceneObject& hidden = scene.CreateRoot("Hidden");
    hidden.SetActive(false);
    hidden.CreateChild("Child").AddComponent<CircleCollider2D>(0.5f);
    Circle("Off", {0, 0}, 0.5f).SetEnabled(false);
    EXPECT_EQ(Pass(), Events{});
}

TEST_F(PhysicsContact, CollidersOfOneObjectDoNotTouchEachOther) {
    auto& a = Circle("A", {0, 0}, 0.5f);
    a.Owner().AddComponent<BoxCollider2D>(Vec2{1, 1});
    EXPECT_EQ(Pass(), Events{});
    Circle("B", {0.4f, 0}, 0.5f);
    // One contact per pair of colliders: A's circle and A's box each meet B.
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A", "A<B", "B<A"}));
}

TEST_F(PhysicsContact, LayersTurnedApartReportNoContactsButStayQueried) {
    auto& a = Circle("A", {0, 0}, 0.5f);
    auto& b = Circle("B", {0.2f, 0}, 0.5f);
    auto& c = Circle("C", {0.4f, 0}, 0.5f);
    a.Owner().SetLayer(3);
    b.Owner().SetLayer(3);
    c.Owner().SetLayer(5);
    physics.SetLayerContacts(3, 3, false);
    EXPECT_FALSE(physics.LayerContacts(3, 3));
    EXPECT_TRUE(physics.LayerContacts(3, 5));
    EXPECT_EQ(Pass(), (Events{"A<C", "C<A", "B<C", "C<B"}));
    EXPECT_EQ(Names(physics.OverlapCircleAll({0.1f, 0}, 0.1f)), (std::vector<std::string>{"A", "B", "C"}));
    // Turned back on, the pair that overlapped all along is a new contact.
    physics.SetLayerContacts(3, 3, true);
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
    // Off both ways at once; out-of-range layers cannot be set and always meet.
    physics.SetLayerContacts(5, 3, false);
    EXPECT_FALSE(physics.LayerContacts(3, 5));
    EXPECT_EQ(Pass(), Events{});
    c.Owner().SetLayer(40);
    EXPECT_EQ(Pass(), (Events{"A<C", "C<A", "B<C", "C<B"}));
    EXPECT_TRUE(physics.LayerContacts(40, 3));
    EXPECT_THROW(physics.SetLayerContacts(32, 0, false), std::out_of_range);
    EXPECT_THROW(physics.SetLayerContacts(0, -1, false), std::out_of_range);
}

// Shapes are kept between passes: every change that moves or resizes one must still be seen.
TEST_F(PhysicsContact, ShapesFollowParentsReparentingAndSizeChanges) {
    Circle("A", {0, 0}, 0.5f);
    SceneObject& holder = Object("P", {3, 0});
    SceneObject& b = holder.CreateChild("B");
    b.AddComponent<ContactLog>().out = &log;
    b.AddComponent<CircleCollider2D>(0.4f);
    auto& c = Circle("C", {0, 3}, 0.1f);
    SceneObject& far = Object("Q", {20, 0});
    SceneObject& d = far.CreateChild("D");
    d.AddComponent<ContactLog>().out = &log;
    d.AddComponent<BoxCollider2D>(Vec2{0.2f, 0.2f});
    EXPECT_EQ(Pass(), Events{});

    holder.GetTransform().SetLocalPosition({0.8f, 0, 0});  // only the parent moves
    EXPECT_EQ(Pass(), (Events{"A<B", "B<A"}));
    EXPECT_EQ(Names(physics.OverlapPointAll({1.1f, 0})), std::vector<std::string>{"B"});

    c.SetRadius(2.6f);
    EXPECT_EQ(Pass(), (Events{"A<C", "C<A"}));

    d.SetParent(&holder, false);  // lands on the holder's spot, inside B
    EXPECT_EQ(Pass(), (Events{"B<D", "D<B"}));
    holder.GetTransform().SetLocalScale({0.1f, 0.1f, 1});  // B shrinks out of A
    d.GetComponent<BoxCollider2D>()->SetOffset({-7, 0});    // scaled to -0.7: D reaches A's edge
    holder.GetTransform().SetLocalPosition({1.2f, 0, 0});
    EXPECT_EQ(Pass(), (Events{"A<D", "D<A"}));
    EXPECT_EQ(Names(physics.OverlapPointAll({0.5f, 0})), (std::vector<std::string>{"A", "D"}));
}

TEST_F(PhysicsContact, DisabledComponentsAreNotCalled) {
    Circle("A", {0, 0}, 0.5f).Owner().GetComponent<ContactLog>()->SetEnabled(false);
    Circle("B", {0.2f, 0}, 0.5f);
    EXPECT_EQ(Pass(), (Events{"B<A"}));
}

// Builds the same cluster with one cell size and returns the first pass's events.
Events ClusterEvents(float cellSize, bool reversedPlacement) {
    PhysicsWorld f;
    f.physics.SetCellSize(cellSize);
    // Created in name order; placed so that spatial order differs from creation order.
    const Vec2 spots[] = {{0.9f, 0.9f}, {0.1f, 0.1f}, {0.5f, 0.4f}, {0.05f, 0.8f}, {0.8f, 0.05f}, {0.45f, 0.95f}};
    for (int i = 0; i < 6; ++i) {
        const Vec2 at = spots[reversedPlacement ? 5 - i : i];
        if (i % 3 == 0) f.Circle(std::string(1, char('A' + i)), at, 0.45f);
        else if (i % 3 == 1) f.Box(std::string(1, char('A' + i)), at, {0.7f, 0.5f}, 30.0f * i);
        else f.Object(std::string(1, char('A' + i)), at).AddComponent<CapsuleCollider2D>(Vec2{0.3f, 0.9f});
    }
    return f.Pass();
}

TEST(PhysicsContactOrder, FollowsCreationSerialsWhateverTheGrid) {
    for (bool reversed : {false, true}) {
        const Events reference = ClusterEvents(100.0f, reversed);  // one cell holds everything
        ASSERT_FALSE(reference.empty());
        for (float cell : {0.05f, 0.3f, 0.5f, 1.0f}) EXPECT_EQ(ClusterEvents(cell, reversed), reference) << "cell " << cell;
        // Pairs in serial order: (A,B) before (A,C) before (B,C) and so on, each as X<Y then Y<X.
        std::vector<std::pair<char, char>> pairs;
        for (std::size_t i = 0; i < reference.size(); i += 2) {
            ASSERT_EQ(reference[i][0], reference[i + 1][2]);
            ASSERT_EQ(reference[i][2], reference[i + 1][0]);
            pairs.emplace_back(reference[i][0], reference[i][2]);
        }
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end())) << "reversed " << reversed;
        EXPECT_TRUE(std::all_of(pairs.begin(), pairs.end(), [](auto p) { return p.first < p.second; }));
    }
}

TEST(PhysicsContactGrid, FindsExactlyTheOverlappingPairs) {
    const std::pair<float, bool> configs[] = {{0.2f, false}, {1.0f, false}, {40.0f, false}, {0.2f, true}};
    for (auto [cell, withFarBody] : configs) {
        PhysicsWorld f;
        f.physics.SetCellSize(cell);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> x(0, 7.2f), y(0, 12.8f), size(0.05f, 0.8f), ang(0, 360);
        std::vector<Collider2D*> all;
        for (int i = 0; i < 200; ++i) {
            const std::string name = std::to_string(i);
            const Vec2 at{x(rng), y(rng)};
            switch (i % 3) {
                case 0: all.push_back(&f.Circle(name, at, size(rng))); break;
                case 1: all.push_back(&f.Box(name, at, {size(rng), size(rng)}, ang(rng))); break;
                default: {
                    SceneObject& o = f.Object(name, at);
                    o.GetTransform().SetLocalEuler({0, 0, ang(rng)});
                    all.push_back(&o.AddComponent<CapsuleCollider2D>(Vec2{size(rng), size(rng) * 3}));
                }
            }
        }
        // A far-away body widens the cells but must not lose a pair.
        if (withFarBody) all.push_back(&f.Circle("far", {1e6f, -1e6f}, 0.5f));
        std::multiset<std::string> expected;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (all[i]->WorldShape().Overlaps(all[j]->WorldShape())) {
                    expected.insert(all[i]->Owner().Name() + "<" + all[j]->Owner().Name());
                    expected.insert(all[j]->Owner().Name() + "<" + all[i]->Owner().Name());
                }
        ASSERT_GT(expected.size(), 20u);
        const Events got = f.Pass();
        EXPECT_EQ(std::multiset<std::string>(got.begin(), got.end()), expected) << "cell " << cell << (withFarBody ? " with a far body" : "");
    }
}

// Passes over a field where some bodies move and most stay, checked against overlaps tested by
// hand: a contact begins exactly when two colliders overlap now and did not at the last pass.
// Still bodies are also resized, moved up their parent chain, put on other layers and turned off
// and on, so contacts kept from the last pass must be dropped or begun again whenever one of
// those changes.
// Worked out by brute force: the pairs that touch now (into `now`) and, as both sides' calls,
// those that did not touch at the last pass (`before`).
std::multiset<std::string> ContactTestBegun(PhysicsWorld& f, const std::vector<Collider2D*>& all,
                                           const std::set<std::pair<Collider2D*, Collider2D*>>& before,
                                           std::set<std::pair<Collider2D*, Collider2D*>>& now) {
    std::multiset<std::string> expected;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            Collider2D* a = all[i];
            Collider2D* b = all[j];
            if (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled() ||
                !f.physics.LayerContacts(a->Owner().Layer(), b->Owner().Layer()) ||
                !a->WorldShape().Overlaps(b->WorldShape()))
                continue;
            now.insert({a, b});
            if (before.count({a, b})) continue;
            expected.insert(a->Owner().Name() + "<" + b->Owner().Name());
            expected.insert(b->Owner().Name() + "<" + a->Owner().Name());
        }
    return expected;
}

TEST(PhysicsContactPasses, BeginsExactlyWhenOverlapsStartAsTheFieldChanges) {
    PhysicsWorld f;
    f.physics.SetLayerContacts(1, 2, false);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(0, 4), y(0, 6), size(0.1f, 0.6f), unit(0, 1);
    SceneObject& group = f.Object("Group", {0, 0});
    std::vector<CircleCollider2D*> circles;
    std::vector<Collider2D*> all;
    for (int i = 0; i < 90; ++i) {
        const std::string name = std::to_string(i);
        const Vec2 at{x(rng), y(rng)};
        if (i % 10 == 0) {  // some sit under a common parent
            SceneObject& o = group.CreateChild(name);
            o.GetTransform().SetLocalPosition(at);
            o.AddComponent<ContactLog>().out = &f.log;
            all.push_back(&o.AddComponent<BoxCollider2D>(Vec2{size(rng), size(rng)}));
        } else if (i % 3 == 0) {
            all.push_back(&f.Box(name, at, {size(rng), size(rng)}, 90 * unit(rng)));
        } else {
            circles.push_back(&f.Circle(name, at, size(rng) / 2));
            all.push_back(circles.back());
        }
        all.back()->Owner().SetLayer(static_cast<int>(i % 3));
    }
    std::set<std::pair<Collider2D*, Collider2D*>> before;
    for (int pass = 0; pass < 40; ++pass) {
        for (Collider2D* c : all)
            if (unit(rng) < 0.2f) {
                Transform& t = c->GetTransform();
                t.SetLocalPosition(t.LocalPosition() + Vec3{unit(rng) - 0.5f, unit(rng) - 0.5f, 0} * 0.3f);
            }
        if (pass % 4 == 1) circles[rng() % circles.size()]->SetRadius(size(rng));
        if (pass % 5 == 2) group.GetTransform().SetLocalPosition({unit(rng) - 0.5f, unit(rng) - 0.5f, 0});
        if (pass % 6 == 3) all[rng() % all.size()]->Owner().SetLayer(static_cast<int>(rng() % 3));
        if (pass % 7 == 4) f.physics.SetLayerContacts(1, 2, pass % 2 == 0);
        if (pass % 8 == 5) {
            Collider2D* c = all[rng() % all.size()];
            c->SetEnabled(false);
            if (pass % 16 == 5) {  // off and on between two passes: its contacts begin again
                c->SetEnabled(true);
                std::erase_if(before, [c](const auto& p) { return p.first == c || p.second == c; });
            }
        }
        if (pass % 8 == 6)
            for (Collider2D* c : all) c->SetEnabled(true);

        std::set<std::pair<Collider2D*, Collider2D*>> now;
        const std::multiset<std::string> expected = ContactTestBegun(f, all, before, now);
        const Events got = f.Pass();
        ASSERT_EQ(std::multiset<std::string>(got.begin(), got.end()), expected) << "pass " << pass;
        before = now;
    }
}

// A field laid out as a battle's: a moving crowd (layer 1) that only shots (2) meet, still blocks
// (3) that only drops (4) meet, bodies no contact reaches (5) and, now and then, one outside the
// layers, which meets everything. Shots and drops come and go, so whole layers join and leave the pass, the
// shots grow from none to more than the crowd's tests can go without the grid, bodies change
// layers and the crowd's contacts with the blocks are turned on and off between passes.
TEST(PhysicsContactPasses, LayersThatMeetNothingPresentWaitAndJoinAgain) {
    PhysicsWorld f;
    for (int layer = 1; layer <= 5; ++layer)
        for (int other = 0; other < 32; ++other) f.physics.SetLayerContacts(layer, other, false);
    f.physics.SetLayerContacts(1, 2, true);
    f.physics.SetLayerContacts(3, 4, true);
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> x(0, 4), y(0, 6), size(0.2f, 0.7f), unit(0, 1);
    std::vector<Collider2D*> all, crowd, comers;
    const auto add = [&](int layer, int i) {
        const std::string name = std::to_string(layer) + ":" + std::to_string(i);
        Collider2D* c = i % 2 ? static_cast<Collider2D*>(&f.Circle(name, {x(rng), y(rng)}, size(rng) / 2))
                              : &f.Box(name, {x(rng), y(rng)}, {size(rng), size(rng)}, 45 * unit(rng));
        c->Owner().SetLayer(layer);
        all.push_back(c);
        return c;
    };
    for (int i = 0; i < 40; ++i) crowd.push_back(add(1, i));
    for (int i = 0; i < 20; ++i) add(3, i);
    for (int i = 0; i < 5; ++i) add(5, i);
    for (int i = 0; i < 16; ++i) comers.push_back(add(i < 14 ? 2 : 4, i));
    comers.push_back(add(40, 0));
    for (Collider2D* c : comers) c->SetEnabled(false);

    std::set<std::pair<Collider2D*, Collider2D*>> before;
    for (int pass = 0; pass < 60; ++pass) {
        for (Collider2D* c : crowd) {
            Transform& t = c->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vec3{unit(rng) - 0.5f, unit(rng) - 0.5f, 0} * 0.4f);
        }
        // Shots in waves: none, a few, then more than the direct tests allow, then none again.
        const int wave = pass % 20;
        const std::size_t shots = wave < 5 ? 0 : wave < 10 ? 2 : wave < 16 ? 14 : 1;
        for (std::size_t i = 0; i < 14; ++i) comers[i]->SetEnabled(i < shots);
        comers[14]->SetEnabled(wave >= 12 && wave < 18);
        comers[15]->SetEnabled(wave == 14);
        comers[16]->SetEnabled(wave >= 18);
        for (std::size_t i = 0; i < shots; ++i) {
            Transform& t = comers[i]->GetTransform();
            t.SetLocalPosition({x(rng), y(rng), 0});
        }
        if (pass % 7 == 2) all[rng() % all.size()]->Owner().SetLayer(1 + static_cast<int>(rng() % 5));
        // While nothing else changes, so that only the turn decides who takes part.
        if (wave == 2 || wave == 4) f.physics.SetLayerContacts(1, 3, wave == 2);

        std::set<std::pair<Collider2D*, Collider2D*>> now;
        const std::multiset<std::string> expected = ContactTestBegun(f, all, before, now);
        const Events got = f.Pass();
        ASSERT_EQ(std::multiset<std::string>(got.begin(), got.end()), expected) << "pass " << pass;
        before = now;
    }
}

// Turns off, or destroys, what it touches (or itself).
struct Breaker : Component {
    enum class Act { DeactivateOther, DestroyOther, DeactivateSelf } act = Act::DeactivateOther;
    bool once = true;
    bool acted = false;
    std::vector<std::string>* out = nullptr;
    void OnTriggerEnter(Collider2D& other) override {
        if (once && acted) return;
        acted = true;
        out->push_back(Owner().Name() + "!" + other.Owner().Name());
        switch (act) {
            case Act::DeactivateOther: other.Owner().SetActive(false); break;
            case Act::DestroyOther: other.Owner().Destroy(); break;
            case Act::DeactivateSelf: Owner().SetActive(false); break;
        }
    }
};

struct PhysicsCallback : PhysicsFixture, ::testing::WithParamInterface<Breaker::Act> {
    // X, Y and Z all overlap; X breaks before its recorder hears of anything.
    void Build() {
        SceneObject& x = scene.CreateRoot("X");
        auto& breaker = x.AddComponent<Breaker>();
        breaker.act = GetParam();
        breaker.out = &log;
        x.AddComponent<ContactLog>().out = &log;
        x.AddComponent<CircleCollider2D>(0.5f);
        Circle("Y", {0.1f, 0}, 0.5f);
        Circle("Z", {0.2f, 0}, 0.5f);
    }
};

TEST_P(PhysicsCallback, BrokenObjectsGetNoFurtherEvents) {
    Build();
    const Events events = Pass();
    switch (GetParam()) {
        case Breaker::Act::DeactivateOther:
        case Breaker::Act::DestroyOther:
            // Y went at the first event: Y hears nothing, X and Z meet, and Y-Z never happens.
            EXPECT_EQ(events, (Events{"X!Y", "X<Z", "Z<X"}));
            break;
        case Breaker::Act::DeactivateSelf:
            EXPECT_EQ(events, (Events{"X!Y", "Y<Z", "Z<Y"}));
            break;
    }
    EXPECT_EQ(Pass(), Events{});
}

INSTANTIATE_TEST_SUITE_P(, PhysicsCallback,
                         ::testing::Values(Breaker::Act::DeactivateOther, Breaker::Act::DestroyOther,
                                           Breaker::Act::DeactivateSelf));

TEST_F(PhysicsContact, ReturningObjectMeetsAgainAfterACallbackTookItAway) {
    SceneObject& x = scene.CreateRoot("X");
    auto& breaker = x.AddComponent<Breaker>();
    breaker.out = &log;
    breaker.once = false;
    x.AddComponent<CircleCollider2D>(0.5f);
    auto& y = Circle("Y", {0.1f, 0}, 0.5f);
    EXPECT_EQ(Pass(), Events{"X!Y"});
    y.Owner().SetActive(true);
    EXPECT_EQ(Pass(), Events{"X!Y"});
    // A new object on the same spot as a destroyed one is a new contact too.
    breaker.act = Breaker::Act::DestroyOther;
    y.Owner().SetActive(true);
    EXPECT_EQ(Pass(), Events{"X!Y"});
    Circle("Y2", {0.1f, 0}, 0.5f);
    EXPECT_EQ(Pass(), Events{"X!Y2"});
}

}  // namespace

namespace {

// What the kept shape must equal: the shape worked out afresh from the transforms.
void ExpectFresh(const Collider2D& c, const char* step) {
    const Shape2D kept = c.WorldShape();
    const Shape2D fresh = c.ShapeAt(c.WorldPose());
    EXPECT_EQ(kept.End0(), fresh.End0()) << step;
    EXPECT_EQ(kept.End1(), fresh.End1()) << step;
    EXPECT_EQ(kept.AxisX(), fresh.AxisX()) << step;
    EXPECT_EQ(kept.Radius(), fresh.Radius()) << step;
    EXPECT_EQ(kept.Bounds().min, fresh.Bounds().min) << step;
    EXPECT_EQ(kept.Bounds().max, fresh.Bounds().max) << step;
}

TEST(PhysicsKeptShape, MovesKeepTheTurnAndTurnsAreSeenUpTheChain) {
    PhysicsWorld f;
    SceneObject& root = f.scene.CreateRoot("Root");
    SceneObject& arm = root.CreateChild("Arm");
    SceneObject& hand = arm.CreateChild("Hand");
    arm.GetTransform().SetLocalEuler({0, 0, 30});
    arm.GetTransform().SetLocalScale({2, 0.5f, 1});
    auto& capsule = hand.AddComponent<CapsuleCollider2D>(Vec2{0.3f, 1.2f});
    capsule.SetOffset({0.2f, 0.1f});
    ExpectFresh(capsule, "built");
    hand.GetTransform().SetLocalPosition({1, 2, 0});
    ExpectFresh(capsule, "hand moved");
    root.GetTransform().SetLocalPosition({-3, 1, 0});
    ExpectFresh(capsule, "root moved");
    root.GetTransform().SetLocalEuler({0, 0, 45});
    ExpectFresh(capsule, "root turned");
    hand.GetTransform().SetLocalPosition({0, 1, 0});
    ExpectFresh(capsule, "hand moved under the turned root");
    arm.GetTransform().SetLocalScale({1, 3, 1});
    ExpectFresh(capsule, "arm scaled");
    hand.GetTransform().SetPosition({5, 5, 0});
    ExpectFresh(capsule, "hand placed in the world");
    hand.SetParent(&root, true);
    ExpectFresh(capsule, "hand reparented");
    hand.GetTransform().SetWorldRotationZ(-20);
    ExpectFresh(capsule, "hand turned in the world");
    hand.GetTransform().SetLocalPosition({2, -1, 0});
    ExpectFresh(capsule, "hand moved after the turn");
    // At the root the owner's position is the world position.
    auto& box = f.scene.CreateRoot("Loose").AddComponent<BoxCollider2D>(Vec2{0.5f, 0.2f});
    ExpectFresh(box, "loose box built");
    box.GetTransform().SetLocalPosition({3, -2, 0});
    ExpectFresh(box, "loose box moved");
}

}  // namespace
