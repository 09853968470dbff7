/*
 * Settles which of two languages the texts use and keeps the choice in the settings store, so the
 * device's language matters only while the stored value is 0.
 */
#include "data/LanguageSetting.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"

E_LanguageKey LanguageSetting::GetLanguageKey(engine::SettingsStore& settings, std::string_view systemLanguage) {
    int stored = settings.GetInt(KEY, 0);
    if (stored == 0) {
        stored = static_cast<int>(systemLanguage == "Korean" ? E_LanguageKey::eKor : E_LanguageKey::eEng);
        settings.SetInt(KEY, stored);
    }
    // Every lookup reads 1 as Korean and anything else as English.
    return stored == static_cast<int>(E_LanguageKey::eKor) ? E_LanguageKey::eKor : E_LanguageKey::eEng;
}

// Without a running engine the answer is English and nothing is stored.
E_LanguageKey LanguageSetting::GetLanguageKey() {
    if (!engine::Engine::HasCurrent()) return E_LanguageKey::eEng;
    engine::Engine& eng = engine::Engine::Current();
    engine::SettingsStore& settings = eng.Settings();
    // The empty system language is never looked at here, since a non-zero stored value skips the
    // choice.
    if (settings.GetInt(KEY, 0) != 0) return GetLanguageKey(settings, {});
    return GetLanguageKey(settings, eng.App().Device().systemLanguage);
}

int LanguageSetting::StoredValue() {
    if (!engine::Engine::HasCurrent()) return 0;
    return engine::Engine::Current().Settings().GetInt(KEY, 0);
}
