/*
 * Keeps stage stars in a map and mirrors them to one text setting. Construction parses the setting
 * first, then scans the level table for its highest level. A save changes the map and rewrites the
 * whole text from it, so an entry that was logged and skipped as unreadable is gone from the
 * setting after the next save.
 */
#include "player/UserInfo.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "data/DataTable.h"
#include "player/PlayerPrefsData.h"
#include "player/PlayerTables.h"
#include "player/RecordLog.h"

namespace {
bool ParseInt(std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be the number: for "3x" the parse stops before the x, so end falls short
    // and the piece is refused.
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
}  // namespace

UserInfo::UserInfo() {
    GetAllStageInfo();
    if (const DataTable* tables = PlayerTables::Get())
        for (const auto& [level, row] : tables->dic_LevelData) _maxLevel = std::max(_maxLevel, level);
}

void UserInfo::GetAllStageInfo() {
    const std::string text = PlayerPrefsData::GetStringData(ePlayerPrefsData::STAGE_CLEAR, "");
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // The comma after the last entry leaves rest empty, which ends the loop. An empty piece
        // before that ends the reading too: of "1:3,,2:2" only stage 1 is taken.
        if (piece.empty()) break;
        const std::size_t colon = piece.find(':');
        int stage = 0, stars = 0;
        if (colon == std::string_view::npos || !ParseInt(piece.substr(0, colon), stage) ||
            !ParseInt(piece.substr(colon + 1), stars)) {
            RecordLog::Error("setting STAGE_CLEAR: \"" + std::string(piece) + "\" is not stage:stars; skipped");
            continue;
        }
        if (_stageClearInfo.TryAdd(stage, stars)) _clearedStage = std::max(_clearedStage, stage);
    }
}

void UserInfo::SaveStageClearInfo(int stageNum, int starCnt) {
    _stageClearInfo.Set(stageNum, starCnt);
    std::string text;
    for (const auto& [stage, stars] : _stageClearInfo) text += std::to_string(stage) + ":" + std::to_string(stars) + ",";
    PlayerPrefsData::SetStringData(ePlayerPrefsData::STAGE_CLEAR, text);
    // Saving an earlier stage again replaces its stars, even with fewer, but cannot lower the
    // highest cleared stage.
    _clearedStage = std::max(_clearedStage, stageNum);
}

int UserInfo::GetStageClearCount(int stageNum) const {
    const int* stars = _stageClearInfo.Find(stageNum);
    // -1 keeps an unrecorded stage apart from one recorded with 0 stars.
    return stars ? *stars : -1;
}

void UserInfo::TankLevelUp(int tankIndex, int upgradeType) {
    if (TankLevelInfo* info = _myTankInfo.Find(tankIndex)) info->TankLevelUp(upgradeType);
}
