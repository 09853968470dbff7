/*
 * Opens the back-end service, picks a way to sign the player in, and finishes with a session token
 * in accessToken_ and the server's clock fetched. TryBackendInit comes first; once it succeeds,
 * CoBackendPlatformType chooses the route from the configuration and from what the device holds.
 * The routes are coroutines that hand over by starting the next one on the controller and then
 * ending, so retries do not nest. They share the controller's bRunning, which keeps a second
 * button press out, and its error_state, which the custom routes test after a request.
 */
#include "online/SignInRoutes.h"

#include <nlohmann/json.hpp>

#include "backend/BackendService.h"
#include "core/GameConfig.h"
#include "core/UtilsLog.h"
#include "data/LocalisedText.h"
#include "engine/Application.h"
#include "engine/CredentialStore.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Utf8.h"
#include "online/BackendAsk.h"
#include "online/IAPController.h"
#include "online/LoginController.h"
#include "online/SignInCredentials.h"
#include "player/ServerClock.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using engine::Engine;

namespace {

// Built anew at each use over the engine's settings and credential stores, so a caller reads what
// those stores hold at that moment.
SignInCredentials SignInRoutesStored() {
    return SignInCredentials(Engine::Current().Settings(), Engine::Current().Credentials());
}

// A failed store is only logged, because the session itself is already won and the sign-in can go
// on.
void SignInRoutesKeepLogin(const std::string& id, const std::string& password) {
    if (!SignInRoutesStored().Store({id, password}))
        Utils::LogError("sign-in: the id and password could not be stored; the next start asks for them again");
}

}  // namespace

// Runs again from CoRetryBackendInit until the service opens. Without a service object there is
// nothing to retry, so it ends after the log line.
void SignInRoutes::TryBackendInit() {
    Utils::SetShown(login_.backendBlock, false);
    BackendService* backend = LoginController::backend;
    if (!backend) {
        Utils::LogError("LoginController: no back-end service for this run");
        return;
    }
    // A service opened earlier counts as a success with an empty body, so signing in again does
    // not initialise it twice.
    BackendResult init = backend->IsInitialized() ? BackendResult::Ok(nlohmann::json::object()) : backend->Initialize();
    if (!init.IsSuccess()) {
        // An unattended run gets the error at once instead of retrying without end.
        if (LoginController::unattended) {
            login_.PacketFail(init.Message(), init.StatusCode());
            login_.ShowErrorPopup(false);
            return;
        }
        // Said once, not at every retry.
        if (init.Message() != initFailure_)
            Utils::LogError("the back-end could not be opened, retrying: " + init.Message());
        // The message is remembered so that the next attempt can compare: the same failure stays
        // silent, while a different one is logged again.
        initFailure_ = init.Message();
        login_.StartRoutine(CoRetryBackendInit());
        return;
    }
    // Both ready marks are set before a route starts, since the routes end in CoSignedIn, which
    // fetches the server's clock.
    login_.isBackendInit = true;
    ServerClock::Shared().SetBackendReady(true);
    login_.StartRoutine(CoBackendPlatformType());
}

// The pause keeps a failing service from being asked every frame. A further failure starts a fresh
// routine, and this one then ends.
engine::Routine SignInRoutes::CoRetryBackendInit() {
    co_await engine::RealSeconds{0.5};
    TryBackendInit();
}

// Chooses by precedence: federation when configured, then a complete stored id and password, then
// a stored guest token. With none of these, an unattended run makes a guest account and any other
// run shows the panel.
engine::Routine SignInRoutes::CoBackendPlatformType() {
    login_.ShowBlock(true);
    const std::string route = GameConfig::Get("signin_route");
    if (route == "federation") {
        login_.StartRoutine(CoFederation());
        co_return;
    }
    // An unknown value, an empty one included, is reported but does not stop the sign-in.
    if (route != "custom")
        Utils::LogError("configuration: signin_route \"" + route + "\" is not custom or federation; custom is used");

    SignInCredentials stored = SignInRoutesStored();
    const SignInCredentials::Login login = stored.Read();
    if (login.Complete()) {
        login_.StartRoutine(CoLoginCustom(login.id, login.password));
        co_return;
    }
    // A guest keeps no password: the token the device holds is its way back in.
    if (std::string token = stored.GuestToken(); !token.empty()) {
        // GetLoginBackendToken reads the token from accessToken_, so it has to be set before that
        // routine starts.
        accessToken_ = std::move(token);
        login_.StartRoutine(GetLoginBackendToken());
        co_return;
    }
    if (LoginController::unattended) {
        // The callback is optional, so it is tested before it is called. Without it, or when it
        // answers false, the run goes on to a new guest account.
        if (LoginController::holdsAccounts && LoginController::holdsAccounts()) {
            // The progress is in the database but the device's sign-in is gone: a new account would hide it.
            const engine::CredentialStore& credentials = Engine::Current().Credentials();
            // The store's own error is added in brackets only when there is one; a file that is
            // simply missing may leave nothing to quote.
            const std::string damage = credentials.LastError().empty() ? "" : " (" + credentials.LastError() + ")";
            login_.PacketFail("The saved game in " + credentials.File().parent_path().string() +
                                  " cannot be signed in to: its sign-in file " + credentials.File().string() +
                                  " is missing or damaged" + damage +
                                  ". Sign in with your id and password in the game's window, or restore that file "
                                  "from a backup; to start a new game instead, move backend.sqlite3 out of that folder",
                              "409");
            login_.ShowErrorPopup(false);
            co_return;
        }
        login_.StartRoutine(BackendGuestLogin());
        co_return;
    }
    login_.ShowPanel(true);
    login_.SetSubText(LocalisedText::Of("Join_condition"));
    login_.ShowBlock(false);
}

// Saves the device keys aside, wipes everything, then writes them back. Callers that also store a
// login do so afterwards, since SignInCredentials works on these settings too and a later wipe
// could take the login with it.
void SignInRoutes::ClearAccountSettings() {
    // A new account on this device starts from empty settings; the machine's own keys (the
    // server's address, the renderer) stay.
    engine::SettingsStore& settings = Engine::Current().Settings();
    std::vector<std::pair<std::string, std::string>> kept;
    // Only keys that exist are kept, so an unset key stays unset instead of coming back as an
    // empty text.
    for (const std::string& key : LoginController::deviceSettingKeys)
        if (settings.Has(key)) kept.emplace_back(key, settings.GetString(key));
    settings.DeleteAll();
    for (const auto& [key, value] : kept) settings.SetString(key, value);
}

engine::Routine SignInRoutes::CoFederation() {
    IAPController* platform = IAPController::instance.Get();
    if (platform) co_await platform->CoCheckGoogleInit();
    if (!platform || !platform->LoginSuccess()) {
        ShowLoginFail();
        co_return;
    }
    const std::string token = platform->GetToken();
    // The account is looked up before it is authorised, so the answer describes the player as they
    // were before this sign-in.
    auto known = BackendAsk::NewAnswer();
    LoginController::backend->CheckFederationAccount(token, FederationType::Google, BackendAsk::Into(known));
    co_await BackendAsk::Answered(known);
    // A platform user new to the game starts from empty settings.
    if (!known->result->IsSuccess()) ClearAccountSettings();
    auto authorised = BackendAsk::NewAnswer();
    LoginController::backend->AuthorizeFederation(token, FederationType::Google, "Google으로 가입함",
                                                  BackendAsk::Into(authorised));
    co_await BackendAsk::Answered(authorised);
    if (!authorised->result->IsSuccess()) {
        Utils::LogError("sign-in: the platform account was refused: " + authorised->result->Message() + " : " +
                        authorised->result->StatusCode());
        login_.ShowBlock(false);
        ShowLoginFail();
        co_return;
    }
    // A body without the field gives an empty token, which GetLoginBackendToken does not mistake
    // for a guest's.
    accessToken_ = authorised->result->Body().value("accessToken", std::string{});
    login_.StartRoutine(GetLoginBackendToken());
}

void SignInRoutes::ShowLoginFail() {
    // The buttons are pressed after this method has returned, so the lambdas hold a handle to the
    // controller and test it instead of capturing this.
    engine::Ref<LoginController> self(&login_);
    login_.ShowMessage(LocalisedText::Of(E_LocalizeKey::LoginFail_title),
                       LocalisedText::Of(E_LocalizeKey::LoginFail_contents),
                       [self] {
                           if (self) self->StartRoutine(self->CoBackendPlatformType());
                       },
                       [self] {
                           // Set before Quit, so that whatever runs during quitting already sees
                           // the flag.
                           if (self) self->bDontSaveData = true;
                           Engine::Current().App().Quit();
                       });
}

// Turns the token in accessToken_ into a session, for both the federation route and a returning
// guest.
engine::Routine SignInRoutes::GetLoginBackendToken() {
    SignInCredentials stored = SignInRoutesStored();
    // Decided before the request, while the stored token is still there to compare. The emptiness
    // test matters: with no guest stored both texts would be empty and would match. Only a guest's
    // 401 leads to a fresh sign-in; a federation token's 401 is an ordinary failure.
    const bool guest = !accessToken_.empty() && accessToken_ == stored.GuestToken();
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->TokenLogin(accessToken_, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess() && guest && answer->result->StatusCode() == "401") {
        // The guest's session ended (unused too long, or revoked): forget it and sign in afresh.
        Utils::LogError("sign-in: the guest account's session has ended; signing in afresh");
        // The stored token must go before the route is chosen again; otherwise
        // CoBackendPlatformType would find it and come straight back here with the same 401.
        DeleteUser();
        accessToken_.clear();
        login_.StartRoutine(CoBackendPlatformType());
        co_return;
    }
    if (!answer->result->IsSuccess()) {
        login_.PacketFail(answer->result->Message(), answer->result->StatusCode());
        login_.ShowErrorPopup(false);
        co_return;
    }
    login_.StartRoutine(CoSignedIn(accessToken_));
}

void SignInRoutes::TryJoinCustom() { TryCustom(true); }

void SignInRoutes::TryLoginCustom() { TryCustom(false); }

// Shared by join and login. bRunning is taken before the fields are read and given back at once
// when the input is refused, so the player can correct it and press again.
void SignInRoutes::TryCustom(bool join) {
    if (login_.bRunning) return;
    login_.bRunning = true;
    // A field that is not there reads as empty text, which the length test below refuses.
    const std::string id = login_._IOS_ID ? login_._IOS_ID->GetText() : std::string();
    const std::string pw = login_._IOS_PW ? login_._IOS_PW->GetText() : std::string();
    // Counted in letters, so that four Hangul syllables pass as four.
    if (engine::Utf8::Length(id) <= 3 || engine::Utf8::Length(pw) <= 3) {
        login_.ShowMessage(LocalisedText::Of("JoinLogin_Error"), LocalisedText::Of("Join_makeError"));
        login_.bRunning = false;
        return;
    }
    login_.ShowBlock(true);
    login_.StartRoutine(join ? CoJoinCustom(id, pw) : CoLoginCustom(id, pw));
}

// False does not mean success: it is also the result of an unexpected failure, which has then been
// passed to PacketFail. Callers therefore test error_state next. When login expects "401", a 401
// returns true and frees bRunning, while a 500 returns false after PacketFail.
bool SignInRoutes::RefusedWith(const BackendResult& answer, std::string_view status) {
    if (answer.IsSuccess()) return false;
    if (answer.StatusCode() == status) {
        login_.bRunning = false;
        return true;
    }
    login_.PacketFail(answer.Message(), answer.StatusCode());
    return false;
}

// Awaited by its callers, so the login is stored before the next routine starts. The texts are
// taken by value because a coroutine outlives the call that made it, and references could dangle
// across the frames.
engine::Routine SignInRoutes::CoKeepLogin(std::string inID, std::string inPW) {
    login_.ShowPanel(false);
    login_.SetSubText("");
    co_await engine::NextFrame{};
    SignInRoutesKeepLogin(inID, inPW);
    co_await engine::NextFrame{};
}

engine::Routine SignInRoutes::CoJoinCustom(std::string inID, std::string inPW) {
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->CustomSignUp(inID, inPW, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    // A 409 here means the id already exists. It is no error: the same id and password are then
    // tried as a login.
    const bool joinedAlready = RefusedWith(*answer->result, "409");
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    ClearAccountSettings();
    co_await CoKeepLogin(inID, inPW);
    if (joinedAlready)
        login_.StartRoutine(CoLoginCustom(inID, inPW));
    else
        login_.StartRoutine(CoSignedIn(answer->result->Body().value("accessToken", std::string{})));
}

engine::Routine SignInRoutes::CoLoginCustom(std::string inID, std::string inPW) {
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->CustomLogin(inID, inPW, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    const bool failedLogin = RefusedWith(*answer->result, "401");
    if (!login_.error_state.empty()) {
        login_.ShowErrorPopup(false);
        co_return;
    }
    // A wrong id or password brings the panel back for another try; RefusedWith has already
    // released bRunning.
    if (failedLogin) {
        login_.ShowBlock(false);
        login_.ShowMessage(LocalisedText::Of("JoinLogin_Error"), LocalisedText::Of("Login_wrong"));
        login_.ShowPanel(true);
        co_return;
    }
    // Reached only after the service accepted the pair, so this route does not store a mistyped
    // password.
    co_await CoKeepLogin(inID, inPW);
    login_.StartRoutine(CoSignedIn(answer->result->Body().value("accessToken", std::string{})));
}

void SignInRoutes::TryGuestLogin() {
    if (login_.bRunning) return;
    login_.bRunning = true;
    login_.ShowBlock(true);
    login_.StartRoutine(BackendGuestLogin());
}

engine::Routine SignInRoutes::BackendGuestLogin() {
    auto answer = BackendAsk::NewAnswer();
    LoginController::backend->GuestLogin(LoginController::kGuestMemo, BackendAsk::Into(answer));
    co_await BackendAsk::Answered(answer);
    if (!answer->result->IsSuccess()) {
        // Any stored guest token is dropped, so a later start cannot pick up one that belongs to
        // no successful login.
        DeleteUser();
        if (LoginController::unattended) {
            login_.PacketFail(answer->result->Message(), answer->result->StatusCode());
            login_.ShowErrorPopup(false);
            co_return;
        }
        Utils::LogError("sign-in: the guest login failed, retrying: " + answer->result->Message());
        // Paced like the service's initialisation rather than once a frame.
        co_await engine::RealSeconds{0.5};
        // bRunning is not released between attempts, so pressing the guest button meanwhile starts
        // no second login.
        login_.StartRoutine(BackendGuestLogin());
        co_return;
    }
    const std::string token = answer->result->Body().value("accessToken", std::string{});
    // Stored before going on, because the token is the guest's only way back. If storing fails,
    // the player still gets in for this run.
    if (!SignInRoutesStored().StoreGuestToken(token))
        Utils::LogError("sign-in: the guest account could not be kept on this device; it lasts for this run only");
    login_.ShowPanel(false);
    login_.SetSubText("");
    login_.StartRoutine(CoSignedIn(token));
}

// Forgets the guest on this device only; no request goes to the service.
void SignInRoutes::DeleteUser() {
    SignInRoutesStored().ForgetGuest();
}

// Keeps the token and waits for the clock before the controller's next check, so that check does
// not start ahead of the server's time.
engine::Routine SignInRoutes::CoSignedIn(std::string accessToken) {
    accessToken_ = std::move(accessToken);
    // The record rules read the server's clock from here on.
    co_await ServerClock::Shared().Fetch();
    login_.StartRoutine(login_.CheckQuillbayLogin());
}
