#pragma once
// The whole game started headless in a fresh data folder, as a player's first launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "../TempFolder.h"
#include "app/GameApp.h"
#include "backend/BackendFaults.h"

class GameFixture : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path dir = folder.Path();
    std::unique_ptr<GameApp> app;
    // When set, every start reads this wall clock (moved on by the test).
    const engine::WallClock* clock = nullptr;
    // When set, the back-end of every start answers the calls its rules name with failures.
    std::shared_ptr<BackendFaults> faults;

    // (Re)starts the game on the same data folder; `beforeBoot` runs on the new app first.
    void StartGame(std::uint64_t seed, const std::function<void(GameApp&)>& beforeBoot = {}) {
        app.reset();
        GameOptions options{dir, BRASSHOLD_SOURCE_DIR "/assets", seed, true};
        options.clock = clock;
        options.faults = faults;
        app = std::make_unique<GameApp>(options);
        if (beforeBoot) beforeBoot(*app);
        app->Boot();
    }
    // Steps until `done` holds or `limit` frames have run; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) app->RunHeadless(1);
        return done();
    }
};
