/*
 * Puts the player's settings on screen and passes each change straight to the sound or scene
 * controller, which hold the current values. OpenPopup loads the controls from those controllers,
 * the change handlers write back to them, and ClosePopup asks them to save. The language differs:
 * the choice waits in elanguageKey and is stored only through OnClick_SaveLanguage. The guide and
 * the intro replace this popup, so they are opened from its close callback.
 */
#include "lobby/Popup_Option.h"

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "online/LoginController.h"
#include "online/Popup_Notice.h"
#include "online/QuillbayAddress.h"
#include "online/SignInCredentials.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "shell/SceneController.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_Warning.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

int StoredLanguage() {
    return engine::Engine::Current().Settings().GetInt(std::string(PlayerPrefsCustomKey::Language), 0);
}

// Meant for a close callback: ClosePopup has called LowerBlock by then, so the block is raised
// again before the next popup opens.
void RaiseBlockAndOpen(E_POPUP kind) {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    if (engine::SceneObject* block = popups->Block()) block->SetAsLastSibling();
    if (PopupBase* p = popups->GetPopupBase(kind)) p->OpenPopup();
}

}  // namespace

void Popup_Option::InitUI() {
    if (_isInit) return;
    _isInit = true;
    if (close) close->InitButton([this] { ClosePopup(false, {}, true); });
}

void Popup_Option::OpenPopup() {
    // The popup may have been closed on the language page or with the connect guide still showing,
    // so both are put back and the guide's timer is stopped.
    Utils::SetShown(goOpton, true);
    Utils::SetShown(goLanguage, false);
    StopRoutine(_coGuide);
    Utils::SetShown(goConnectGuide, false);
    PopupBase::OpenPopup();
    SoundMarkers();
    const SoundController* sound = SoundController::Instance();
    const SceneController* scenes = SceneController::Instance();
    // The controls are set without notifying, so that loading the current values does not run the
    // change handlers.
    if (sliderBGM) sliderBGM->SetValueWithoutNotify(sound->bgmVolume);
    if (sliderEffect) sliderEffect->SetValueWithoutNotify(sound->effectVolume);
    if (sliderContrast) sliderContrast->SetValueWithoutNotify(scenes->contrast);
    if (sliderSaturation) sliderSaturation->SetValueWithoutNotify(scenes->saturation);
    if (toggleMode1) toggleMode1->SetIsOnWithoutNotify(scenes->graphicBaseMode);
    if (toggleMode2) toggleMode2->SetIsOnWithoutNotify(!scenes->graphicBaseMode);
    LinkState();
}

// The volume, contrast and saturation saves do not depend on the save argument: those values were
// already applied live and are kept even when it is false.
void Popup_Option::ClosePopup(bool bEscape, Action callback, bool save) {
    SoundController::Instance()->VolumeSave();
    SceneController::Instance()->ContrastSave();
    SceneController::Instance()->SaturationSave();
    LowerBlock();
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}

void Popup_Option::SoundMarkers() {
    const SoundController* sound = SoundController::Instance();
    Utils::SetShown(BGM_On, !sound->bgmMute);
    Utils::SetShown(BGM_Off, sound->bgmMute);
    Utils::SetShown(effect_On, !sound->effectMute);
    Utils::SetShown(effect_Off, sound->effectMute);
}

void Popup_Option::LinkState() {
    const bool linked = SaveData::quillbayInfo.has_value();
    // goConnectOn is the part seen while there is no link, goConnectOff the one seen while there
    // is.
    Utils::SetShown(goConnectOn, !linked);
    Utils::SetShown(goConnectOff, linked);
}

void Popup_Option::OnChangeBgmVolume() {
    // The first argument picks the channel, here and in MuteChange: true is music, false is
    // effects.
    if (sliderBGM) SoundController::Instance()->VolumeChange(true, sliderBGM->Value());
}

void Popup_Option::OnChangeEffectVolume() {
    if (sliderEffect) SoundController::Instance()->VolumeChange(false, sliderEffect->Value());
}

void Popup_Option::OnClickBgmMute(bool value) {
    SoundController* sound = SoundController::Instance();
    // The flag is set before SoundMarkers, which reads it to choose the icon.
    sound->bgmMute = value;
    SoundMarkers();
    sound->MuteChange(true, value);
}

void Popup_Option::OnClickEffectMute(bool value) {
    SoundController* sound = SoundController::Instance();
    sound->effectMute = value;
    SoundMarkers();
    sound->MuteChange(false, value);
}

void Popup_Option::OnChangeContrast() {
    if (sliderContrast) SceneController::Instance()->ChangeContrast(sliderContrast->Value());
}

void Popup_Option::OnClickContrastBase() {
    if (!sliderContrast) return;
    // The slider moves silently and OnChangeContrast is then called by hand, so that 1.0 is
    // applied once.
    sliderContrast->SetValueWithoutNotify(1.0f);
    OnChangeContrast();
}

void Popup_Option::OnChangeSaturation() {
    if (sliderSaturation) SceneController::Instance()->ChangeSaturation(sliderSaturation->Value());
}

void Popup_Option::OnClickSaturationBase() {
    if (!sliderSaturation) return;
    // Takes the same path as the contrast reset, with 0.5 as the value.
    sliderSaturation->SetValueWithoutNotify(0.5f);
    OnChangeSaturation();
}

void Popup_Option::OnChangeGraphicMode() {
    // Reading toggleMode1 is enough, since OpenPopup loads toggleMode2 as its opposite.
    if (toggleMode1) SceneController::Instance()->ChangeGraphicMode(toggleMode1->IsOn());
}

void Popup_Option::OnClick_Language() {
    const int stored = StoredLanguage();
    // Preselects from the stored setting: 1 when it is eKor, 2 for every other value.
    UpdateLanguage(stored == static_cast<int>(E_LanguageKey::eKor) ? 1 : 2);
    Utils::SetShown(goOpton, false);
    Utils::SetShown(goLanguage, true);
}

void Popup_Option::UpdateLanguage(int lan) {
    // lan counts from 1 while the arrays count from 0: 2 lights entry 1, darkens entry 0 and
    // leaves 2 in elanguageKey. Values outside the arrays change nothing.
    if (lan < 1 || lan > static_cast<int>(goLanguageOn.size())) return;
    for (std::size_t i = 0; i < goLanguageOn.size(); ++i) {
        const bool on = static_cast<int>(i) == lan - 1;
        Utils::SetShown(goLanguageOn[i], on);
        Utils::SetShown(goLanguageOff[i], !on);
    }
    elanguageKey = static_cast<E_LanguageKey>(lan);
}

// Closes the whole popup, not only the language page, and leaves the stored language as it was.
void Popup_Option::OnClick_CloseLanguage() { ClosePopup(false, {}, true); }

void Popup_Option::OnClick_SaveLanguage() {
    // Copied by value, so that the callback needs nothing from this popup when it runs.
    const E_LanguageKey chosen = elanguageKey;
    ClosePopup(false, [chosen] {
        // An unchanged choice ends here, without a write, a warning or a reload.
        if (static_cast<int>(chosen) == StoredLanguage()) return;
        engine::Engine::Current().Settings().SetInt(std::string(PlayerPrefsCustomKey::Language), static_cast<int>(chosen));
        PopupController* popups = PopupController::instance.Get();
        if (!popups) return;
        popups->ChanageBlockLastSibling(nullptr);
        auto* warning = popups->GetPopup<Popup_Warning>(E_POPUP::Warning);
        // Every text of the lobby is drawn again by reloading its scene.
        auto reload = [] { SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene); };
        // Without the warning popup the reload happens at once; otherwise it is handed to ShowMsg.
        if (!warning) {
            reload();
            return;
        }
        warning->OpenPopup();
        warning->ShowMsg(Utils::GetLocalizeValue(E_LocalizeKey::lanChange), reload, 1.0f);
    }, true);
}

void Popup_Option::OnClick_ConnectQuillbay() {
    PopupController* popups = PopupController::instance.Get();
    Popup_Notice* web = popups ? popups->GetPopup<Popup_Notice>(E_POPUP::Notice) : nullptr;
    if (!web) return;
    engine::Ref<Popup_Option> self(this);
    // Address and callback are set before the web popup opens. The callback redraws the link
    // state, because this popup stays open beneath and would otherwise show the old one until its
    // next opening.
    web->SetURL(QuillbayAddress::GameLogin());
    web->SetCallback([self] {
        if (self) self->LinkState();
    });
    web->OpenPopup();
}

void Popup_Option::OnClick_ConnectGuideShow() {
    // Pressing again restarts the three seconds; the older timer would otherwise hide the guide
    // too early.
    StopRoutine(_coGuide);
    _coGuide = StartRoutine(CoHideGuide());
}

engine::Routine Popup_Option::CoHideGuide() {
    Utils::SetShown(goConnectGuide, true);
    co_await engine::Seconds{3.0f};
    Utils::SetShown(goConnectGuide, false);
}

void Popup_Option::OnClick_Guide() {
    ClosePopup(false, [] { RaiseBlockAndOpen(E_POPUP::Tutorial); }, true);
}

void Popup_Option::OnClick_IntroCartoon() {
    ClosePopup(false, [] { RaiseBlockAndOpen(E_POPUP::Intro); }, true);
}

void Popup_Option::Onclick_DebugButton(int type) {
    InvenData* inven = SaveData::invenData.get();
    BaseData* base = SaveData::baseData.get();
    LoginController* login = LoginController::instance.Get();
    auto save = [login](DATA_TYPE t) {
        // Without an active login object there is nothing to run the save on, and the change stays
        // in memory.
        if (login && login->Owner().ActiveInHierarchy()) login->StartRoutine(SaveData::Save_Data(t));
    };
    switch (type) {
        case 0:
            if (!inven) return;
            // Both ends are included, so this gains eight kinds.
            for (int kind = 6; kind <= 13; ++kind) inven->GainTank(kind);
            save(DATA_TYPE::E_INVEN);
            break;
        case 1: {
            // Signs this device out: the next start asks for an id and password again.
            SignInCredentials stored(engine::Engine::Current().Settings(), engine::Engine::Current().Credentials());
            stored.Forget();
            if (LoginController* signedIn = LoginController::instance.Get()) signedIn->DeleteUser();
            break;
        }
        case 2:
            if (!inven) return;
            // Only the level is reset; the piece counts stay as they are.
            for (auto& [kind, tank] : inven->tanklist) tank.level = 0;
            inven->bInvendataChanged = true;
            save(DATA_TYPE::E_INVEN);
            break;
        case 3:
            if (!inven) return;
            for (auto& [kind, tank] : inven->tanklist) {
                // Both counts rise together, so 5 remaining of 20 in total becomes 105 of 120.
                tank.remainPiece += 100;
                tank.totalPiece += 100;
            }
            inven->bInvendataChanged = true;
            save(DATA_TYPE::E_INVEN);
            break;
        case 4:
            if (!base) return;
            base->SetGem(1000);
            save(DATA_TYPE::E_BASE);
            break;
        case 5:
            // CoClearAll keeps this flag set while it runs, so a second press cannot start a
            // parallel run.
            if (_isClearSave) return;
            StartRoutine(CoClearAll());
            break;
        default: break;
    }
}

engine::Routine Popup_Option::CoClearAll() {
    _isClearSave = true;
    PopupController* popups = PopupController::instance.Get();
    if (popups) popups->ChanageBlockLastSibling(&Owner());
    // Chapters 0 to 3 are saved one at a time, each awaited before the next. The table is fetched
    // anew on each pass because the routine is suspended in between. A chapter without a table
    // entry is skipped but still takes its half-second pause.
    for (int chapter = 0; chapter <= 3; ++chapter) {
        TableController* tables = TableController::instance.Get();
        const WorldMapData* map = tables && tables->dataTable ? tables->dataTable->dic_WorldMapData.Find(chapter) : nullptr;
        if (map) co_await Utils::SetChapterLastWave(chapter, map->endmap, 1, true);
        co_await engine::Seconds{0.5f};
    }
    if (popups) popups->ChangeBlockBeforeSibling();
    _isClearSave = false;
}
