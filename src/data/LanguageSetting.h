#pragma once
// The language the texts are shown in: the settings-store entry "Language", chosen from the
// device's system language the first time it is needed.
#include <string_view>

#include "data/E_LanguageKey.h"

namespace engine {
class SettingsStore;
}

class LanguageSetting {
public:
    static constexpr std::string_view KEY = "Language";

    // The running engine's stored language (deciding and storing it on first use).
    static E_LanguageKey GetLanguageKey();
    // eKor when the stored value is 0 and the system language is Korean, eEng otherwise; the choice
    // is stored so later calls return it.
    static E_LanguageKey GetLanguageKey(engine::SettingsStore& settings, std::string_view systemLanguage);
    // The stored value as it is, 0 when absent (the LocalizeKey component compares with it).
    static int StoredValue();
};
