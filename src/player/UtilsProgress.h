#pragma once
// The player's time and progress rules as the game reaches them: the server clock, the fuel
// recharge and the chapter bests.
#include <cstdint>

#include "engine/Routine.h"

class ChapterProgressService;

namespace CustomUtils::Utils {

// The server clock in ticks; `init` asks the service for a fresh time (it lands later).
std::int64_t GetServerTime(bool init = false);
// Applies the fuel recharge that is due to the player's base record.
void Cal_FuelChargeTime();

// The chapter's best wave is its last wave.
bool GetChapterCleared(int inChapterNum);
// The chapter's best wave, 0 when none is recorded.
int GetChapterClearedLastWave(int inChapterNum);
// Records a battle's result for a chapter not yet cleared: a clear always, otherwise only a
// better result (a higher wave, or the same wave with more gold).
engine::Routine SetChapterLastWave(int inChapterNum, int inLastWave, int inScore, bool inClear);
// Where chapter bests go beyond the save data; null to keep them there only.
void SetChapterProgressService(ChapterProgressService* service);

}  // namespace CustomUtils::Utils
