#pragma once
// A small live field for monsters and bullets: the tank canvas at world scale 0.01 (canvas units
// inside), the enemy container, a tank block to fire from, the real unit and bullet templates, and
// a deck holding the test kinds so their skill values are real.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/enemies/EnemyTank.h"
#include "battle/shots/MyBullet.h"
#include "battle/tanks/TankInfo.h"
#include "data/MonsterData.h"
#include "data/TankBaseData.h"
#include "engine/Animator.h"
#include "engine/BoxCollider2D.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "player/InvenData.h"
#include "player/SaveData.h"
#include "scenes/BulletTemplates.h"
#include "scenes/EnemyTemplates.h"
#include "FieldParts.h"

struct EnemyField {
    engine::Engine eng{engine::EngineConfig{::testing::TempDir(), ::testing::TempDir(), 7, true}};
    engine::Scene& scene = eng.CreateScene("Field");
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* enemies = nullptr;
    engine::SceneObject* block = nullptr;
    std::shared_ptr<InvenData> savedInven = SaveData::invenData;
    int nextUniq = 1;

    EnemyField() {
        scene.Activate();
        EnemyTemplates::Register(eng.Res());
        BulletTemplates::Register(eng.Res());
        canvas = &field_parts::TankCanvas(scene);
        enemies = &canvas->CreateChild("EnemyController").CreateChild("EnemyParents");
        block = &canvas->CreateChild("TankBlock_0");
        block->SetTag("MyTank");
        field_parts::EmptyInventory();
    }
    ~EnemyField() { SaveData::invenData = savedInven; }

    // A kind in the deck at `level`.
    void Own(int tankindex, int level = 1) { field_parts::Own(tankindex, level); }
    TankInfoPtr Tank(const TankBaseData& kind) { return std::make_shared<TankInfo>(kind, nextUniq++); }

    static MonsterData Monster(int hp, int hpIncrease = 0, float speed = 1.0f, bool flying = false) {
        MonsterData m;
        m.index = 0;
        m.Name = "slime";
        m.Hp = hp;
        m.HP_Increase = hpIncrease;
        m.BaseSpeed = speed;
        m.bFlying = flying;
        return m;
    }

    // A living unit at canvas point `at` of the enemy container.
    EnemyTank& Spawn(const MonsterData& record, engine::Vec2 at = {}, int level = 0) {
        engine::SceneObject* o = eng.Res().Instantiate(EnemyTemplates::MONSTER, enemies);
        EnemyTank& unit = *o->GetComponent<EnemyTank>();
        unit.InitTank(nullptr);
        unit.SetTankData(record, level, 1);
        o->GetTransform().SetLocalPosition(at);
        unit.bReady = true;
        return unit;
    }

    MyBullet& Bullet() {
        engine::SceneObject* o = eng.Res().Instantiate(BulletTemplates::BULLET, block);
        MyBullet& bullet = *o->GetComponent<MyBullet>();
        bullet.InitBullet();
        return bullet;
    }

    // Runs whole seconds of 1/60 s frames.
    void RunFor(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) eng.Step();
    }
    static float Speed(const EnemyTank& unit) { return unit.GetComponent<engine::Animator>()->speed; }
};

struct EnemyFixture : ::testing::Test, EnemyField {};
