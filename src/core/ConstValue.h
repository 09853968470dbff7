#pragma once
// The game's fixed tuning numbers, the keys it shares with the back-end and the settings store, and
// the small enumerations used across subsystems. Nothing writes to it at run time.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"

class ConstValue {
public:
    // Battle money (SP).
    static constexpr int START_SP = 100;
    static constexpr int FREE_TANKCOUNT = 2;
    static constexpr int TANK_BASE_FEE = 100;
    static constexpr int REFUND_AMOUNT = 5000;
    // Price of the 1st, 2nd and 3rd reinforcement of a kind; the length is the per-kind limit.
    static constexpr std::array<int, 3> ReinforceFee{100, 300, 500};

    // Battle grid and waves.
    static constexpr int MAX_MERGE = 7;
    static constexpr int EACH_BLOCK_SIZE = 144;
    static constexpr engine::Color DISABLE_COLOR{1.0f, 1.0f, 1.0f, 0.4f};
    static constexpr float WAVE_WAIT = 5.0f;
    static constexpr float WAVE_END = 30.0f;
    static constexpr float CONTINUETIME = 20.0f;
    static constexpr int MAX_MONSTER_COUNT = 100;
    static constexpr int WAITCOUNTDOWN = 5;
    static constexpr int CONTINUE_REDGEM = 50;
    // Chapter indexes below this are ordinary chapters; this one is the event map.
    static constexpr int EVENTMAP_INDEX = 999;
    // The wave number the wave label is told for the last (bonus) wave. The same number as the event
    // map's index, with another meaning.
    static constexpr int LAST_WAVE_MARKER = 999;
    // A boss's monster index is this + its chapter; ordinary monsters are numbered below it.
    static constexpr int BOSS_INDEX_OFFSET = 1000;
    // Event score = last wave * this + gold gained.
    static constexpr double EVENT_BEST_SCORE_DIGIT = 100000000.0;
    static constexpr int STAGE_STAR_COUNT = 3;

    // Fuel.
    static constexpr int FUEL_MAX = 30;
    static constexpr int FUEL_CHARGE_TIME = 720;
    static constexpr int FUEL_VALUE_PER_STAGE = 5;
    static constexpr int FUEL_SHOP_GEM_PRICE = 300;
    static constexpr int FUEL_SHOP_GEM_CHARGE = 30;
    static constexpr int FUEL_SHOP_ADS_CHARGE = 5;
    static constexpr int FUEL_SHOP_ADS_DAYLIMIT = 20;
    static constexpr int FUEL_SHOP_ADS_TIMELIMIT = 10;

    // New account and decks.
    static constexpr int START_BALANCE = 100000;
    static constexpr int START_REDGEM = 500;
    static constexpr std::array<int, 6> INIT_INVEN_TANK_INDEX{0, 1, 2, 3, 4, 5};
    static constexpr int INVEN_DECK_MAX = 5;
    static constexpr int GAMESTART_DECK_LIMIT = 6;

    // Shop and daily gift.
    static constexpr int SHOP_ADS_DAYLIMIT = 3;
    static constexpr int SHOP_ADS_TIMELIMIT = 15;
    static constexpr int SHOP_ADS_RESET_TIME = 12;
    static constexpr int PIECE_PER_BOX = 30;
    static constexpr int DAILY_REWARD_MAX = 3;
    static constexpr int DAY_5_CHAR = 9;
    static constexpr int DAY_7_CHAR = 6;

    // Keys and formats.
    static constexpr std::string_view AOS_VERSION = "AOS_VERSION";
    static constexpr std::string_view LOGIN_NOTICE = "LOGIN_NOTICE";
    static constexpr std::string_view LOGIN_ID = "LOGIN_ID";
    static constexpr std::string_view LOGIN_PW = "LOGIN_PW";
    static constexpr std::string_view QUILLBAY_GAMECODE = "brasshold";
    // The game-login page: the platform's secure address (a setting) + "/page/login_game/{0}".
    static std::string QUILLBAY_USERCONNECT(std::string_view secureBaseUrl);

    enum class SCENENAME { IntroScene = 0, WorldScene = 1, MainScene = 2 };
    enum class SORTLAYER_ORDER {
        BgCanvas = 0,
        MainCanvas = 1,
        DamageTextCanvas = 2,
        UICanvas = 3,
        TankDragCanvas = 4,
        PopupCanvas = 5
    };
    // Rows of a tank's stat sheet; the member's name is the row's title text.
    enum class TANK_INFO_TYPE { ATTACK = 0, DISTANCE = 1, CRITICAL = 2, SPEED = 3, ACCURACY = 4, AREA = 5 };
    enum class ITEM_TYPE { GOLD = 0, REDJAM = 1, PIECE = 2, FUEL = 3, TANK = 4, RANDOM_PIECE = 5 };
    enum class SHOP_SALE_TYPE { GEM = 0, GOLD = 1, PIECE = 2, RANDOM_PIECE = 3 };
    // The member's name is the key of a server notice flag.
    enum class NOTICE_FLAG {
        USER_DATA_DELETE = 0,
        EVENT_MAP_DURATION = 1,
        EVENT_MAP_REWARD = 2,
        SHOP_EVENT_PIECE = 3,
        EVENT_MAP_REWARD_ENG = 4,
        NOTICE_AND_REWARD = 5
    };
    enum class ADS_RETURN_TYPE { NONE = 0, REWARD_SUC = 1, CLOSE = 2, LOAD_FAIL = 3 };

    static std::string_view ToString(TANK_INFO_TYPE t);
    static std::string_view ToString(NOTICE_FLAG f);

    // True for every chapter index that stands for the event map rather than an ordinary chapter.
    static constexpr bool IsEventMap(int chapterIndex) { return chapterIndex >= EVENTMAP_INDEX; }
};
