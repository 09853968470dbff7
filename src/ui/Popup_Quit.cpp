/*
 * Writes the quit question in Korean or, for every other language, in English, and binds yes to
 * quitting the application.
 */
#include "ui/Popup_Quit.h"

#include "data/E_LanguageKey.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/Utils.h"

void Popup_Quit::InitUI() {
    const bool korean = CustomUtils::Utils::GetLanguageKey() == E_LanguageKey::eKor;
    if (text_title) text_title->SetText(korean ? "게임 종료" : "Quit Game");
    if (text_contents) text_contents->SetText(korean ? "게임을 종료하시겠습니까?" : "Do you want to quit the game?");

    // Placed below the texts so they follow a language change, while the listeners are not added
    // twice.
    if (_isInit) return;
    _isInit = true;
    if (yes) yes->onClick.AddListener([] { engine::Engine::Current().App().Quit(); });
    if (no) no->onClick.AddListener([this] { ClosePopup(false, {}, true); });
}
