#pragma once
// Shared operations of the whole game: number and time texts, scene and atlas lookups, the tank
// skill value, random-piece rewards, chapter progress and the language key. No instances.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/E_LanguageKey.h"
#include "data/E_LocalizeKey.h"
#include "engine/AtlasSprite.h"
#include "engine/Routine.h"
#include "core/ConstValue.h"
#include "ui/RewardItem.h"

namespace engine {
class Atlas;
class Canvas;
class Transform;
}  // namespace engine
struct TankBaseData;

namespace CustomUtils {

// A span of time in ticks of 100 ns, the unit of every stored time of the game.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class Utils {
public:
    // Logging hooks. The default sink writes to standard error in debug builds and nothing in
    // release builds; a tool or a test may install its own (an empty sink restores the default).
    using LogSink = std::function<void(bool isError, std::string_view line)>;
    static void Log(std::string_view log);
    static void LogError(std::string_view log);
    static void SetLogSink(LogSink sink);

    // The descendant reached by following the child names in order (first match at each step).
    static engine::Transform* GetChildByPath(engine::Transform* root, std::initializer_list<std::string_view> children);
    static engine::Transform* GetChildByPath(engine::Transform* root, std::span<const std::string> children);

    // 12345 -> "12k", 98,765,432 -> "98m": the digits without the last 3, 6, 9 or 12, no rounding.
    static std::string GetBalanceString(std::string_view balance);
    // Thousands commas, a leading minus for negative values; 0 gives "0".
    static std::string GetCommaFormat(std::int64_t tempNum);
    // "dd:hh[:mm]", "hh:mm[:ss]", "mm:ss" or "ss"; `count` 2 drops the smallest unit of the longer
    // forms. Spans already over are shown as zero.
    static std::string GetTimeText(TimeSpan elapsedSpan, int count);

    // The atlas at "Atlases/{atlasName}", or none when it is missing.
    static const engine::Atlas* GetAtlas(std::string_view atlasName);
    // A sprite of an atlas, or none when the atlas or the sprite is missing.
    static std::optional<engine::AtlasSprite> GetImageInAtlas(std::string_view atlasName, std::string_view spriteName);
    // The canvas of the scene object named after the layer ("UICanvas"), or none.
    static engine::Canvas* GetCanvas(ConstValue::SORTLAYER_ORDER sortLayer);
    // The transform of "MainCanvas", looked up again once the cached one is gone (a new scene).
    static engine::Transform* GetTankCanvasTrans();

    // The server clock in ticks; `init` asks the service for a fresh time (it lands later).
    static std::int64_t GetServerTime(bool init = false);
    // Applies the fuel recharge that is due to the player's base record.
    static void Cal_FuelChargeTime();

    // The text of a key in the current language; empty while the tables are not loaded.
    static std::string GetLocalizeValue(E_LocalizeKey key);
    // The language of the texts; on first use chosen from the device (Korean or English) and stored.
    static E_LanguageKey GetLanguageKey();

    // The skill value of a battle tank of kind `tank` at merge level `mergeLv` with `reinforce`
    // power-ups of its kind, for the player's level of that kind in the battle's deck; 0 when the
    // deck does not hold the kind.
    static float GetBuffValue(const TankBaseData& tank, int mergeLv, int reinforce);
    // The same for a given kind level.
    static float BuffValueOf(const TankBaseData& tank, int level, int mergeLv, int reinforce);

    // Adds `count` random pieces of random-piece table `type`; equal draws add up in one entry and
    // entries keep the order of their first draw.
    static void RandomPieceSet(std::vector<RewardItem>& addlist, int count, int type);
    // One tank index from a random-piece table; -1 when there is no such table.
    static int GetRandomPieceIndex(int randomIndex);

    // The chapter's best wave is its last wave.
    static bool GetChapterCleared(int inChapterNum);
    // The chapter's best wave, 0 when none is recorded.
    static int GetChapterClearedLastWave(int inChapterNum);
    // Records a battle's result for a chapter not yet cleared: a clear always, otherwise only a
    // better result (a higher wave, or the same wave with more gold).
    static engine::Routine SetChapterLastWave(int inChapterNum, int inLastWave, int inScore, bool inClear);

    // Pays the fuel of one battle and saves the base record, then `sucCallback`; with too little fuel
    // nothing is paid: the lack-of-fuel message shows, then `lackFuelCallback(false)` and the fuel shop
    // (when the game has one).
    static void MoveToGame(std::function<void(bool)> lackFuelCallback, std::function<void()> sucCallback);

    // The server side of chapter progress, provided by the sign-in controller: storing a chapter
    // best, and reporting a cleared chapter to the linked Quillbay account. Without the first, the
    // best is only kept in the save data.
    using ChapterBestRoutine = std::function<engine::Routine(int chapter, int wave, int score)>;
    using ClearReportRoutine = std::function<engine::Routine(int chapterIndex)>;
    static void SetChapterProgressRoutines(ChapterBestRoutine reqUpdateChapterBestScore,
                                           ClearReportRoutine sendQuillBayUserClearInfo);
};

}  // namespace CustomUtils
