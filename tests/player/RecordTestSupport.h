#pragma once
// Records under test: a hand-set device clock, a small data table of our own, fresh SaveData
// statics, and a record service that keeps the sent texts in memory like server rows.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTable.h"
#include "player/PlayerTables.h"
#include "player/RecordService.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"
#include "player/TimeTicks.h"
#include "PlayerTestSupport.h"

namespace player_test {

struct RecordFixture : EngineFixture, RecordService {
    // Monday 6 May 2024, 12:00.
    std::int64_t deviceNow = TimeTicks::FromCivil(2024, 5, 6, 12);
    DataTable tables;

    // What the channel holds and does.
    std::map<DATA_TYPE, std::vector<std::string>> rows;  // every text sent, oldest first
    bool failSaves = false;
    bool failLoads = false;
    // Behave as a sender that checks the changed mark itself and clears it on success.
    bool senderOwnsMark = false;
    int saveCalls = 0;

    RecordFixture() {
        ServerClock::Shared().SetDeviceClock([this] { return deviceNow; });
        // Tanks 0..7 (0..5 are the starting kinds), four levels, pieces for levels 2 and 3 only.
        for (int i = 0; i < 8; ++i) {
            TankBaseData t;
            t.tankindex = i;
            tables.dic_TankBaseData.Set(i, t);
        }
        const int need[] = {100, 200, 300, 400};
        for (int l = 1; l <= 4; ++l) tables.dic_LevelData.Set(l, LevelData{l, need[l - 1], 0, 0});
        tables.dic_PieceLevelData.Set(2, PieceData{2, 2, 100});
        tables.dic_PieceLevelData.Set(3, PieceData{3, 5, 1000});
        PlayerTables::Use(&tables);
        SaveData::InitData();
        SaveData::SetRecordService(this);
    }
    ~RecordFixture() override {
        SaveData::SetRecordService(nullptr);
        SaveData::baseData.reset();
        SaveData::invenData.reset();
        SaveData::shopData.reset();
        PlayerTables::Use(nullptr);
        ServerClock::Shared().SetDeviceClock({});
    }

    // Answers arrive a frame later, as the back-end's do.
    engine::Routine SaveRecord(DATA_TYPE type, std::string data, std::function<void(bool)> done) override {
        ++saveCalls;
        if (senderOwnsMark && type == DATA_TYPE::E_BASE && !SaveData::baseData->bBasedataChanged) co_return;
        co_await engine::NextFrame{};
        if (failSaves) {
            done(false);
            co_return;
        }
        rows[type].push_back(data);
        if (senderOwnsMark && type == DATA_TYPE::E_BASE) SaveData::baseData->bBasedataChanged = false;
        done(true);
    }
    engine::Routine LoadRecord(DATA_TYPE type, std::function<void(const std::string&)> end) override {
        co_await engine::NextFrame{};
        if (failLoads) co_return;
        auto it = rows.find(type);
        end(it == rows.end() || it->second.empty() ? std::string() : it->second.back());
    }

    // Runs a routine on the host to its end.
    void Run(engine::Routine routine) {
        auto id = host.StartRoutine(std::move(routine));
        for (int i = 0; i < 100 && host.IsRoutineRunning(id); ++i) eng->Step();
        ASSERT_FALSE(host.IsRoutineRunning(id)) << "routine did not end";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng->Step();
    }
};

}  // namespace player_test
