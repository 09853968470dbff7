/*
 * Passes clock and fuel calls on to their owners and decides which battle results replace a
 * chapter's best. SetChapterLastWave compares a result with the save data, then hands it to
 * UpdateChapterBest, which goes through the service set by SetChapterProgressService or, without
 * one, writes the save data directly. The service is not owned here, so it must outlive the
 * routines that use it.
 */
#include "player/UtilsProgress.h"

#include "core/UtilsLog.h"
#include "data/DataTable.h"
#include "player/ChapterProgressService.h"
#include "player/FuelCharge.h"
#include "player/PlayerTables.h"
#include "player/SaveData.h"
#include "player/ServerClock.h"

namespace CustomUtils::Utils {

namespace {

ChapterProgressService*& Service() {
    static ChapterProgressService* service = nullptr;
    return service;
}

// Stores a chapter best through the server, or in the save data alone when there is no service.
engine::Routine UpdateChapterBest(int chapter, int wave, int score) {
    // Service() is read anew here, so a service removed while a clear was being reported leads to
    // the save data path below.
    if (ChapterProgressService* service = Service()) {
        co_await service->StoreChapterBest(chapter, wave, score);
        co_return;
    }
    SaveData::dic_chapterClearedWave.Set(chapter, ChapterData(chapter, wave, score));
    Log("chapter best kept on this device only: no server routine for chapter bests");
}

}  // namespace

std::int64_t GetServerTime(bool init) { return ServerClock::Shared().GetServerTime(init); }

void Cal_FuelChargeTime() { FuelCharge::Cal_FuelChargeTime(); }

int GetChapterClearedLastWave(int inChapterNum) {
    const ChapterData* best = SaveData::dic_chapterClearedWave.Find(inChapterNum);
    return best ? best->waveindex : 0;
}

bool GetChapterCleared(int inChapterNum) {
    const DataTable* tables = PlayerTables::Get();
    const WorldMapData* chapter = tables ? tables->dic_WorldMapData.Find(inChapterNum) : nullptr;
    // A chapter without a table row counts as not cleared.
    return chapter && GetChapterClearedLastWave(inChapterNum) == chapter->endmap;
}

engine::Routine SetChapterLastWave(int inChapterNum, int inLastWave, int inScore, bool inClear) {
    // A cleared chapter is final: later results, even with a higher score, change nothing.
    if (GetChapterCleared(inChapterNum)) co_return;
    if (inClear) {
        if (SaveData::quillbayInfo && Service()) co_await Service()->ReportChapterClear(inChapterNum);
        co_await UpdateChapterBest(inChapterNum, inLastWave, inScore);
        co_return;
    }
    const ChapterData* best = SaveData::dic_chapterClearedWave.Find(inChapterNum);
    const int wave = best ? best->waveindex : 0;
    // -1 lets a first result of wave 0 with score 0 pass the test below. With a best of wave 12
    // and score 300, 12/350 and 13/0 are stored, 11/900 is not. Both numbers are copied before the
    // routine can suspend.
    const int score = best ? best->score : -1;
    if (wave < inLastWave || (wave == inLastWave && score < inScore))
        co_await UpdateChapterBest(inChapterNum, inLastWave, inScore);
}

void SetChapterProgressService(ChapterProgressService* service) { Service() = service; }

}  // namespace CustomUtils::Utils
