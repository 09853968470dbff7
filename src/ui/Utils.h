#pragma once
// Shared operations of the game's screens: number and time texts, scene and atlas lookups,
// localised texts, random-piece rewards and the fuel payment of a battle. The log lines are in
// core/UtilsLog.h, the time and chapter progress rules in player/UtilsProgress.h and the tank skill
// value in battle/UtilsBuff.h, each with its owner.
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
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "core/ConstValue.h"
#include "core/UtilsLog.h"
#include "player/UtilsProgress.h"
#include "ui/RewardItem.h"

namespace engine {
class Atlas;
class Canvas;
class SceneObject;
class Transform;
}  // namespace engine

namespace CustomUtils {

// A span of time in ticks of 100 ns, the unit of every stored time of the game.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

namespace Utils {

// The descendant reached by following the child names in order (first match at each step).
engine::Transform* GetChildByPath(engine::Transform* root, std::initializer_list<std::string_view> children);
engine::Transform* GetChildByPath(engine::Transform* root, std::span<const std::string> children);

// Shows or hides a part of a screen that its template may leave out (then nothing happens).
void SetShown(engine::SceneObject* part, bool shown);
inline void SetShown(const engine::Ref<engine::SceneObject>& part, bool shown) { SetShown(part.Get(), shown); }

// 12345 -> "12k", 98,765,432 -> "98m": the digits without the last 3, 6, 9 or 12, no rounding.
std::string GetBalanceString(std::string_view balance);
// Thousands commas, a leading minus for negative values; 0 gives "0".
std::string GetCommaFormat(std::int64_t tempNum);
// "dd:hh[:mm]", "hh:mm[:ss]", "mm:ss" or "ss"; `count` 2 drops the smallest unit of the longer
// forms. Spans already over are shown as zero.
std::string GetTimeText(TimeSpan elapsedSpan, int count);

// The atlas at "Atlases/{atlasName}", or none when it is missing.
const engine::Atlas* GetAtlas(std::string_view atlasName);
// A sprite of an atlas, or none when the atlas or the sprite is missing.
std::optional<engine::AtlasSprite> GetImageInAtlas(std::string_view atlasName, std::string_view spriteName);
// The canvas of the scene object named after the layer ("UICanvas"), or none.
engine::Canvas* GetCanvas(ConstValue::SORTLAYER_ORDER sortLayer);
// The transform of "MainCanvas", looked up again once the cached one is gone (a new scene).
engine::Transform* GetTankCanvasTrans();

// The text of a key in the current language; empty while the tables are not loaded.
std::string GetLocalizeValue(E_LocalizeKey key);
// The language of the texts; on first use chosen from the device (Korean or English) and stored.
E_LanguageKey GetLanguageKey();

// Adds `count` random pieces of random-piece table `type`; equal draws add up in one entry and
// entries keep the order of their first draw.
void RandomPieceSet(std::vector<RewardItem>& addlist, int count, int type);
// One tank index from a random-piece table; -1 when there is no such table.
int GetRandomPieceIndex(int randomIndex);

// Shows a paid purchase in the common reward popup, which grants it: `count` gems, gold, random
// pieces of table `piece` or pieces of tank `piece` by the sale type, and `eventPieceCount` pieces of
// tank `eventPiece` beside them when `eventPiece` > 0. Returns the list shown.
std::vector<RewardItem> BuyItem(const std::string& title, const std::string& desc, ConstValue::SHOP_SALE_TYPE type,
                                int count, int piece, int eventPiece = 0, int eventPieceCount = 0);

// Pays the fuel of one battle and saves the base record, then `sucCallback`; with too little fuel
// nothing is paid: the lack-of-fuel message shows, then `lackFuelCallback(false)` and the fuel shop
// (when the game has one).
void MoveToGame(std::function<void(bool)> lackFuelCallback, std::function<void()> sucCallback);

}  // namespace Utils

}  // namespace CustomUtils
