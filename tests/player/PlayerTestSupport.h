#pragma once
// A fresh data folder and a running engine for the player-record tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"

namespace player_test {

inline std::filesystem::path FreshDir() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "player-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A component that only hosts routines.
struct RoutineHost : engine::Component {};

struct EngineFixture : ::testing::Test {
    std::filesystem::path dir = FreshDir();
    std::unique_ptr<engine::Engine> eng = MakeEngine(dir);
    engine::Scene& scene = ActiveScene();
    RoutineHost& host = scene.CreateRoot("Host").AddComponent<RoutineHost>();

    static std::unique_ptr<engine::Engine> MakeEngine(const std::filesystem::path& data) {
        const char* assets = std::getenv("BRASSHOLD_ASSETS");
        std::filesystem::path assetDir = assets ? assets : BRASSHOLD_SOURCE_DIR "/assets";
        return std::make_unique<engine::Engine>(engine::EngineConfig{data, assetDir, 1, true});
    }
    engine::Scene& ActiveScene() {
        auto& s = eng->CreateScene("T");
        s.Activate();
        return s;
    }
    ~EngineFixture() override {
        eng.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace player_test
