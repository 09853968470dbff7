/*
 * Fetches the notice list before sign-in and acts on it. CoGetNoticeInfo runs the steps in order:
 * the rows become title-to-content flags in LoginController, the version flag may end the sign-in
 * with an update dialog, and otherwise the login notice is shown and the user request started. The
 * dialogs' callbacks outlive these methods, so they hold the controller through a Ref and check it
 * before use.
 */
#include "online/SignInNotices.h"

#include "backend/BackendService.h"
#include "core/ConstValue.h"
#include "core/GameConfig.h"
#include "core/UtilsLog.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "online/BackendAsk.h"
#include "online/LoginController.h"
#include "online/NoticeFlags.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::Engine;

engine::Routine SignInNotices::TryGetNoticeList() {
    // Emptied before the request, so flags from an earlier sign-in do not survive a failed read or
    // a missing back end.
    LoginController::dic_noticeFlag.clear();
    auto answer = BackendAsk::NewAnswer();
    BackendService* backend = LoginController::backend;
    if (!backend) co_return;
    backend->GetNoticeList(10, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess()) {
        Utils::LogError("LoginController: the notice list could not be read: " + answer->result->Message());
        co_return;
    }
    // A later row with the same title replaces the earlier.
    for (const BackendRow& row : answer->result->Rows()) {
        auto title = row.Text("title");
        auto content = row.Text("content");
        // A row lacking either text is passed over.
        if (title && content) LoginController::dic_noticeFlag[*title] = *content;
    }
}

// True means that the sign-in must stop here. It is true only when both versions can be read and
// the app's is the lower; equal versions pass, and an unreadable one lets the player in.
bool SignInNotices::AskForUpdate() {
    engine::Application& app = Engine::Current().App();
    const std::string lowest = LoginController::GetNoticeFlagValue(ConstValue::AOS_VERSION);
    if (lowest == ConstValue::NOTICE_VALUE_NULL) return false;
    const auto allowed = NoticeFlags::ParseVersion(lowest);
    const auto ours = NoticeFlags::LeadingVersion(app.Device().appVersion);
    if (!ours) Utils::LogError("LoginController: the app version \"" + app.Device().appVersion + "\" is not a number");
    if (!ours || !allowed || !(*ours < *allowed)) return false;
    Utils::Log("LoginController: app version " + app.Device().appVersion + " is below " + lowest);
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    if (!popup) {
        Utils::LogError("LoginController: no dialog to ask for the update");
        // Still true: an app that is too old does not go on merely because the dialog is missing.
        return true;
    }
    // Looked up now and captured by value, since the button is pressed long after this method has
    // returned.
    const std::string store = StorePageAddress(app.Device().platform);
    auto open = [store] {
        engine::Application& a = Engine::Current().App();
        if (store.empty()) {
            Utils::LogError("LoginController: no store page is set for this platform (config.json)");
            return;
        }
        Utils::Log("LoginController: the store page is " + store);
        if (!a.OpenURL(store)) Utils::LogError("LoginController: the store page could not be opened: " + a.LastError());
    };
    engine::Ref<LoginController> self(&login_);
    auto decline = [self] {
        // Set before Quit, so that whatever runs while quitting already finds it.
        if (self) self->bDontSaveData = true;
        Engine::Current().App().Quit();
    };
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::YesNo, LocalisedText::Of(E_LocalizeKey::Update_title),
                     LocalisedText::Of(E_LocalizeKey::Update_contents), open, decline);
    return true;
}

void SignInNotices::ShowLoginNotice() {
    const auto notice = NoticeFlags::ParseLoginNotice(LoginController::GetNoticeFlagValue(ConstValue::LOGIN_NOTICE));
    if (!notice) return;
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    if (!popup) {
        Utils::LogError("LoginController: no dialog to show the login notice");
        return;
    }
    engine::Ref<LoginController> self(&login_);
    // Copied out because `notice` is a local and the callback runs after it is gone.
    const bool block = notice->block;
    auto confirm = [self, block] {
        // A notice that does not block is only dismissed; a blocking one quits the game once
        // confirmed.
        if (!block) return;
        if (self) self->bDontSaveData = true;
        Engine::Current().App().Quit();
    };
    const bool korean = Utils::GetLanguageKey() == E_LanguageKey::eKor;
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::Yes, LocalisedText::Of(E_LocalizeKey::notice),
                     korean ? notice->korean : notice->english, confirm);
}

engine::Routine SignInNotices::CoGetNoticeInfo() {
    co_await TryGetNoticeList();
    // Needs the flags from the wait above. The result is also kept in the controller, where it
    // remains after this routine ends.
    login_.bStopAtUpdate = AskForUpdate();
    if (login_.bStopAtUpdate) co_return;
    // The login notice does not hold the sign-in back: its dialog covers the intro until confirmed.
    ShowLoginNotice();
    // Started as a routine of its own and not awaited, so this one ends here while the sign-in
    // goes on.
    login_.StartRoutine(login_.CoReqUserInfo());
}

// Any platform other than "iOS" gets the Android setting; an empty result is handled where the
// page is opened.
std::string SignInNotices::StorePageAddress(const std::string& platform) {
    return GameConfig::Get(platform == "iOS" ? "store_page_ios" : "store_page_android");
}
