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
    std::vector<int> loadLimits;  // the limit of every read, in order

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

    // Answers arrive a frame later, as the back-end's do. A batch is kept whole or not at all.
    engine::Routine SaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) override {
        ++saveCalls;
        const bool base = records.size() == 1 && records[0].type == DATA_TYPE::E_BASE;
        if (senderOwnsMark && base && !SaveData::baseData->bBasedataChanged) co_return;
        co_await engine::NextFrame{};
        if (failSaves) {
            done(false);
            co_return;
        }
        for (RecordText& r : records) rows[r.type].push_back(std::move(r.data));
        if (senderOwnsMark && base) SaveData::baseData->bBasedataChanged = false;
        done(true);
    }
    engine::Routine LoadRecords(DATA_TYPE type, int limit,
                                std::function<void(const std::vector<std::string>&)> end) override {
        loadLimits.push_back(limit);
        co_await engine::NextFrame{};
        if (failLoads) co_return;
        std::vector<std::string> newestFirst;
        auto it = rows.find(type);
        if (it != rows.end())
            for (auto r = it->second.rbegin(); r != it->second.rend() && newestFirst.size() < std::size_t(limit); ++r)
                newestFirst.push_back(*r);
        end(newestFirst);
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
