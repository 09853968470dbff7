/*
 * Builds the login page address and turns enumerators into the texts used as titles and keys. The
 * returned views point to string literals and stay valid for the whole run.
 */
#include "core/ConstValue.h"

// Trailing slashes are cut first, so "base", "base/" and "base//" all give "base/page/login_game/"
// followed by the game code.
std::string ConstValue::QUILLBAY_USERCONNECT(std::string_view secureBaseUrl) {
    std::string url(secureBaseUrl);
    while (!url.empty() && url.back() == '/') url.pop_back();
    url += "/page/login_game/";
    url += QUILLBAY_GAMECODE;
    return url;
}

std::string_view ConstValue::ToString(TANK_INFO_TYPE t) {
    switch (t) {
        case TANK_INFO_TYPE::ATTACK: return "ATTACK";
        case TANK_INFO_TYPE::DISTANCE: return "DISTANCE";
        case TANK_INFO_TYPE::CRITICAL: return "CRITICAL";
        case TANK_INFO_TYPE::SPEED: return "SPEED";
        case TANK_INFO_TYPE::ACCURACY: return "ACCURACY";
        case TANK_INFO_TYPE::AREA: return "AREA";
    }
    // Reached only by a number outside the enumeration, which yields an empty text.
    return "";
}

std::string_view ConstValue::ToString(NOTICE_FLAG f) {
    switch (f) {
        case NOTICE_FLAG::USER_DATA_DELETE: return "USER_DATA_DELETE";
        case NOTICE_FLAG::EVENT_MAP_DURATION: return "EVENT_MAP_DURATION";
        case NOTICE_FLAG::EVENT_MAP_REWARD: return "EVENT_MAP_REWARD";
        case NOTICE_FLAG::SHOP_EVENT_PIECE: return "SHOP_EVENT_PIECE";
        case NOTICE_FLAG::EVENT_MAP_REWARD_ENG: return "EVENT_MAP_REWARD_ENG";
        case NOTICE_FLAG::NOTICE_AND_REWARD: return "NOTICE_AND_REWARD";
    }
    return "";
}
