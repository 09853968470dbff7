/*
 * Builds an engine with one active scene whose objects append their trigger entries to a shared
 * list of strings. Object places a named object and points its recorder at that list, Circle and
 * Box put a collider on it, and Pass runs a frame and hands back what was recorded. Tests can move
 * colliders between passes to make contacts begin.
 */
#pragma once
// A live scene for trigger tests, and a component that records every contact it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/Collider2D.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/SceneObject.h"

struct ContactLog : engine::Component {
    std::vector<std::string>* out = nullptr;
    // An entry reads receiver<other, so "A<B" means A was told about B. The pointer must be set
    // before the first contact, which Object does as it adds the component.
    void OnTriggerEnter(engine::Collider2D& other) override {
        out->push_back(Owner().Name() + "<" + other.Owner().Name());
    }
};

struct PhysicsWorld {
    engine::Engine engine{engine::EngineConfig{::testing::TempDir(), ::testing::TempDir(), 1, true}};
    // This reference and the next are taken from engine, so engine must stay declared above them.
    engine::Scene& scene = engine.CreateScene("Physics");
    engine::Physics2D& physics = engine.Physics();
    std::vector<std::string> log;

    PhysicsWorld() { scene.Activate(); }

    engine::SceneObject& Object(const std::string& name, engine::Vec2 at) {
        engine::SceneObject& o = scene.CreateRoot(name);
        o.GetTransform().SetLocalPosition(at);
        o.AddComponent<ContactLog>().out = &log;
        return o;
    }
    engine::CircleCollider2D& Circle(const std::string& name, engine::Vec2 at, float radius) {
        return Object(name, at).AddComponent<engine::CircleCollider2D>(radius);
    }
    engine::BoxCollider2D& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size, float angleDeg = 0) {
        engine::SceneObject& o = Object(name, at);
        o.GetTransform().SetLocalEuler({0, 0, angleDeg});
        return o.AddComponent<engine::BoxCollider2D>(size);
    }
    static void Move(engine::Collider2D& c, engine::Vec2 to) { c.GetTransform().SetLocalPosition(to); }
    static std::vector<std::string> Names(const std::vector<engine::Collider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* c : hits) out.push_back(c->Owner().Name());
        return out;
    }
    // Runs one frame and returns the contacts it reported.
    std::vector<std::string> Pass() {
        log.clear();
        engine.Step();
        return log;
    }
};

// GoogleTest constructs the fixture anew for each test, so no objects or log entries carry over.
struct PhysicsFixture : ::testing::Test, PhysicsWorld {};
