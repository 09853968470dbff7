/*
 * Gives a test its own temporary data folder, an engine on that folder, an active scene and an
 * object that can run routines. The members are built in the order they are declared, each from
 * the one before, and destroyed in reverse, so the engine is gone before its folder.
 */
#pragma once
// A fresh data folder and a running engine for the player-record tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../TempFolder.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"

namespace player_test {

// A component that only hosts routines.
struct RoutineHost : engine::Component {};

struct EngineFixture : ::testing::Test {
    TempFolder folder{TempFolder::DefaultParent(), "player"};
    std::unique_ptr<engine::Engine> eng = MakeEngine(folder.Path());
    engine::Scene& scene = ActiveScene();
    RoutineHost& host = scene.CreateRoot("Host").AddComponent<RoutineHost>();

    static std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& data) {
        // The environment variable takes precedence over the source tree's asset folder.
        const char* assets = std::getenv("BRASSHOLD_ASSETS");
        std::filesystem::path assetDir = assets ? assets : BRASSHOLD_SOURCE_DIR "/assets";
        return std::make_unique<engine::Engine>(engine::EngineConfig{data, assetDir, 1, true});
    }
    engine::Scene& ActiveScene() {
        auto& s = eng->CreateScene("T");
        s.Activate();
        return s;
    }
};

}  // namespace player_test
