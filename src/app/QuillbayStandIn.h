#pragma once
// A stand-in of the Quillbay web-novel platform for tests and local play:
//   /page/login_game/{game code}   the game-login page: signs the player in (a session cookie) and
//                                  redirects to /game/login_ok/{connect key}
//   /game/login_ok/{key}           the page that says the login is done
//   /game/info/{key}               the account data as JSON
//   /game/emoticon_pack/{key}/{n}  a chapter clear report, counted
//   /stand-in/reports              the clear reports received (JSON: count and the list)
//   /                              a page with the same count, for a person
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/StandInServer.h"

class QuillbayStandIn : public StandInServer {
public:
    struct Account {
        std::string user_nick = "Reader";
        std::string user_id = "reader01";
        std::string user_badge = "gold";
        std::string user_no = "1001";
    };

    explicit QuillbayStandIn(std::string gameCode = "brasshold", std::string connectKey = "ck7f3a9");
    // The handlers read this object: the server stops before it goes.
    ~QuillbayStandIn() override { Stop(); }

    // The account the next sign-in links to.
    void SetAccount(Account account);
    const std::string& ConnectKey() const { return connectKey_; }

    // Clear reports received: (connect key, chapter number) in order of arrival.
    std::vector<std::pair<std::string, int>> Reports() const;
    int ReportCount() const;
    int InfoRequests() const;
    // The User-Agent of the last game-login page request.
    std::string LastUserAgent() const;

private:
    void Routes();

    const std::string gameCode_;
    const std::string connectKey_;
    mutable std::mutex mutex_;
    Account account_;
    std::vector<std::pair<std::string, int>> reports_;
    int infoRequests_ = 0;
    std::string userAgent_;
};
