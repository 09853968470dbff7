#pragma once
// Typed access to the device settings by ePlayerPrefsData member name. Reading an absent key first
// writes the default handed over, so the store shows every key the game has read.
#include <string>
#include <string_view>

enum class ePlayerPrefsData {
    BMG_Volume = 0,
    BGM_Mute = 1,
    Effect_Volume = 2,
    Effect_Mute = 3,
    STAGE_CLEAR = 4,
    Contrast = 5,
    Saturation = 6,
    GraphicMode = 7,
    Balance = 8,
    Redgem = 9,
    Tutorial = 10,
    LastPlay_Chapter = 11,
    Intro_Cartoon = 12,
};

// Keys of the game that are not ePlayerPrefsData members.
struct PlayerPrefsCustomKey {
    static constexpr std::string_view Language = "Language";
    // 1 once the cleared chapters were reported to the linked web-novel account.
    static constexpr std::string_view SEND_CHAPTERCLEARINFO = "SEND_CHAPTERCLEARINFO";
    // "ReceiveReward{0}{1}": set to 1 once the reward of that chapter and wave was received.
    static std::string ReceiveReward(int chapter, int wave);
};

class PlayerPrefsData {
public:
    static std::string_view KeyName(ePlayerPrefsData e);

    static std::string GetStringData(ePlayerPrefsData e, const std::string& init);
    static float GetFloatData(ePlayerPrefsData e, float init);
    static int GetIntData(ePlayerPrefsData e, int init);
    static int GetIntData(const std::string& key, int init);

    static void SetStringData(ePlayerPrefsData e, const std::string& value);
    static void SetFloatData(ePlayerPrefsData e, float value);
    static void SetIntData(ePlayerPrefsData e, int value);
    static void SetIntData(const std::string& key, int value);
};
