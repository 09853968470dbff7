#pragma once
// The player's link to a Quillbay account: read back at sign-in, stored when the linking page
// answers, and the chapter clear reports sent to the linked account.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"

class LoginController;

class QuillbayLink {
public:
    using Action = std::function<void()>;

    explicit QuillbayLink(LoginController& login) : login_(login) {}

    // A failed or empty read leaves the game unlinked; ends by going on to the second-connection watch.
    engine::Routine CheckQuillbayLogin();
    // Stores a new link given in its stored form; `endCallback` runs whether or not it was kept.
    void QuillbayLogin(std::string quillbayInfo, Action endCallback);
    engine::Routine CoSendQuillBayUserClearInfo(int chaperindex);
    engine::Routine SendAllClearChapterEventInfo(Action callback);
    // The five values of a stored link; none unless it splits into exactly five.
    static std::optional<std::vector<std::string>> SplitQuillbayInfo(const std::string& stored);

private:
    LoginController& login_;
};
