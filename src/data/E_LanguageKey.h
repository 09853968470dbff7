#pragma once
// The language of the game's texts, kept in the settings store under "Language".
enum class E_LanguageKey { eSystem = 0, eKor = 1, eEng = 2 };
