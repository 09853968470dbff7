#pragma once
// Application services: quit, open an address, frame-rate and screen-sleep wishes, device
// information. Opening an address is handed to a handler the platform layer installs (a browser
// launch); without one the address is only recorded.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/DeviceInfo.h"

namespace engine {

class Application {
public:
    using UrlHandler = std::function<bool(const std::string& url)>;

    // `dataDir` keeps the device identifier; without one it lasts only for this run.
    explicit Application(std::filesystem::path dataDir = {});

    void Quit() { quit_ = true; }
    bool QuitRequested() const { return quit_; }

    // Opens http, https and mailto addresses; anything else, or an address with spaces or control
    // characters, is refused (false) so outside text can never reach a launcher as something else.
    bool OpenURL(std::string_view url);
    void SetUrlHandler(UrlHandler handler) { urlHandler_ = std::move(handler); }
    // The last address accepted by OpenURL; empty before the first.
    const std::string& LastOpenedURL() const { return lastUrl_; }
    static bool IsOpenableUrl(std::string_view url);

    // -1 means the platform's own pace.
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }
    bool NeverSleep() const { return neverSleep_; }

    void SetAppVersion(std::string version);
    // Gathered on first use; the identifier is created (and stored) then if there is none yet.
    const DeviceInfo& Device();

    // "ko_KR.UTF-8" -> "Korean"; "C", "POSIX", an empty or an unknown locale -> "English".
    static std::string LanguageFromLocale(std::string_view locale);
    // The language of LC_ALL, else LC_MESSAGES, else LANG (the order POSIX gives them).
    static std::string SystemLanguage();

    const std::string& LastError() const { return error_; }

private:
    std::string LoadOrCreateIdentifier();
    void Report(std::string message);

    std::filesystem::path dataDir_;
    bool quit_ = false;
    UrlHandler urlHandler_;
    std::string lastUrl_;
    int targetFrameRate_ = -1;
    bool neverSleep_ = false;
    std::string appVersion_;
    bool deviceReady_ = false;
    DeviceInfo device_;
    std::string error_;
};

}  // namespace engine
