#pragma once
// The whole game started headless in a fresh data folder, as a player's first launch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "../TempFolder.h"
#include "app/GameApp.h"

class GameFixture : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path dir = folder.Path();
    std::unique_ptr<GameApp> app;

    // (Re)starts the game on the same data folder; `beforeBoot` runs on the new app first.
    void StartGame(std::uint64_t seed, const std::function<void(GameApp&)>& beforeBoot = {}) {
        app.reset();
        app = std::make_unique<GameApp>(GameOptions{dir, BRASSHOLD_SOURCE_DIR "/assets", seed, true});
        if (beforeBoot) beforeBoot(*app);
        app->Boot();
    }
    // Steps until `done` holds or `limit` frames have run; returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit && !done(); ++i) app->RunHeadless(1);
        return done();
    }
};
