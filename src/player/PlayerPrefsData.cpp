/*
 * Puts typed getters and setters over the device settings store. Members of the enum are turned
 * into their key text first, and the overloads taking a string serve keys outside the enum.
 * Getters go through one helper that stores the default for an absent key, while setters write
 * directly.
 */
#include "player/PlayerPrefsData.h"

#include "player/SubjectPrefs.h"

namespace {

// The first default sticks: reading an absent key with 5 stores 5, and a later read with 7 still
// gives 5. A changed default therefore reaches only devices that have not stored the key.
template <typename T>
T ReadOrInit(const std::string& key, const T& init) {
    if (!prefs_detail::Has(key)) prefs_detail::Write(key, init);
    return prefs_detail::Read(key, init);
}

std::string Key(ePlayerPrefsData e) { return std::string(PlayerPrefsData::KeyName(e)); }

}  // namespace

std::string PlayerPrefsCustomKey::ReceiveReward(int chapter, int wave) {
    return "ReceiveReward" + std::to_string(chapter) + std::to_string(wave);
}

// These texts are the keys on the device, so changing a spelling, "BMG_Volume" included, would
// lose sight of the values already stored. A new enum member needs its case here, or it ends up
// with the empty key.
std::string_view PlayerPrefsData::KeyName(ePlayerPrefsData e) {
    switch (e) {
        case ePlayerPrefsData::BMG_Volume: return "BMG_Volume";
        case ePlayerPrefsData::BGM_Mute: return "BGM_Mute";
        case ePlayerPrefsData::Effect_Volume: return "Effect_Volume";
        case ePlayerPrefsData::Effect_Mute: return "Effect_Mute";
        case ePlayerPrefsData::STAGE_CLEAR: return "STAGE_CLEAR";
        case ePlayerPrefsData::Contrast: return "Contrast";
        case ePlayerPrefsData::Saturation: return "Saturation";
        case ePlayerPrefsData::GraphicMode: return "GraphicMode";
        case ePlayerPrefsData::Balance: return "Balance";
        case ePlayerPrefsData::Redgem: return "Redgem";
        case ePlayerPrefsData::Tutorial: return "Tutorial";
        case ePlayerPrefsData::LastPlay_Chapter: return "LastPlay_Chapter";
        case ePlayerPrefsData::Intro_Cartoon: return "Intro_Cartoon";
    }
    return "";
}

std::string PlayerPrefsData::GetStringData(ePlayerPrefsData e, const std::string& init) { return ReadOrInit(Key(e), init); }
float PlayerPrefsData::GetFloatData(ePlayerPrefsData e, float init) { return ReadOrInit(Key(e), init); }
int PlayerPrefsData::GetIntData(ePlayerPrefsData e, int init) { return ReadOrInit(Key(e), init); }
int PlayerPrefsData::GetIntData(const std::string& key, int init) { return ReadOrInit(key, init); }

void PlayerPrefsData::SetStringData(ePlayerPrefsData e, const std::string& value) { prefs_detail::Write(Key(e), value); }
void PlayerPrefsData::SetFloatData(ePlayerPrefsData e, float value) { prefs_detail::Write(Key(e), value); }
void PlayerPrefsData::SetIntData(ePlayerPrefsData e, int value) { prefs_detail::Write(Key(e), value); }
void PlayerPrefsData::SetIntData(const std::string& key, int value) { prefs_detail::Write(key, value); }
