/*
 * Registers the routes of a pretend web-novel platform and remembers what clients asked of it. A
 * login request is sent on to a page under the fixed connect key; the account and clear-report
 * routes then answer only to that key. The handlers run on the server's thread while the accessors
 * run on the caller's, so the account, the reports, the request count and the user agent are
 * touched only under one mutex. The game code and the connect key are const and are read without
 * it.
 */
#include "app/QuillbayStandIn.h"

#include <nlohmann/json.hpp>

namespace {

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" + body +
           "</p></body></html>";
}

}  // namespace

QuillbayStandIn::QuillbayStandIn(std::string gameCode, std::string connectKey)
    : gameCode_(std::move(gameCode)), connectKey_(std::move(connectKey)) {
    // Done before the constructor returns, so every route is in place by the time a caller can
    // call Start.
    Routes();
}

void QuillbayStandIn::SetAccount(Account account) {
    std::lock_guard lock(mutex_);
    account_ = std::move(account);
}

std::vector<std::pair<std::string, int>> QuillbayStandIn::Reports() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk the list while further reports
    // arrive.
    return reports_;
}

int QuillbayStandIn::ReportCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(reports_.size());
}

int QuillbayStandIn::InfoRequests() const {
    std::lock_guard lock(mutex_);
    return infoRequests_;
}

std::string QuillbayStandIn::LastUserAgent() const {
    std::lock_guard lock(mutex_);
    return userAgent_;
}

void QuillbayStandIn::Routes() {
    const std::string html = "text/html; charset=utf-8";
    const std::string json = "application/json";
    Get(R"(/page/login_game/([^/]+))", [this, html](const Request& req) {
        {
            // The inner block lets go of the mutex once the user agent is stored; the rest reads
            // only const members. The user agent is kept even when the game code turns out to be
            // unknown.
            std::lock_guard lock(mutex_);
            userAgent_ = req.userAgent;
        }
        if (req.matches[1] != gameCode_) return Reply{404, Page("Unknown game", "No game has this code."), html};
        Reply redirect{302, "", html};
        redirect.headers = {{"Set-Cookie", "qb_session=" + connectKey_ + "; Path=/; HttpOnly"},
                            {"Location", "/game/login_ok/" + connectKey_}};
        return redirect;
    });
    Get(R"(/game/login_ok/([^/]+))", [html](const Request&) {
        return Reply{200, Page("Quillbay login complete", "You are signed in. Return to the game."), html};
    });
    Get(R"(/game/info/([^/]+))", [this, json](const Request& req) {
        std::lock_guard lock(mutex_);
        // Counted before the key is checked, so requests answered with 404 are in InfoRequests()
        // too.
        ++infoRequests_;
        if (req.matches[1] != connectKey_) return Reply{404, R"({"error":"unknown connect key"})", json};
        nlohmann::ordered_json account = {{"user_nick", account_.user_nick},
                                          {"user_id", account_.user_id},
                                          {"user_badge", account_.user_badge},
                                          {"user_no", account_.user_no}};
        return Reply{200, account.dump(), json};
    });
    // One to four digits keep std::stoi within 0 to 9999, so it cannot throw here. A path with a
    // five-digit chapter matches no route and records nothing.
    Get(R"(/game/emoticon_pack/([^/]+)/([0-9]{1,4}))", [this, json](const Request& req) {
        std::lock_guard lock(mutex_);
        if (req.matches[1] != connectKey_) return Reply{404, R"({"error":"unknown connect key"})", json};
        // Repeats are appended, not merged: the same chapter reported twice gives a count of 2.
        // The count in the reply already includes this report.
        reports_.emplace_back(req.matches[1], std::stoi(req.matches[2]));
        return Reply{200, R"({"result":"ok","count":)" + std::to_string(reports_.size()) + "}", json};
    });
    Get("/stand-in/reports", [this, json](const Request&) {
        std::lock_guard lock(mutex_);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [key, chapter] : reports_) list.push_back({{"connect_key", key}, {"chapter", chapter}});
        return Reply{200, nlohmann::json{{"count", reports_.size()}, {"reports", list}}.dump(), json};
    });
    Get("/", [this, html](const Request&) {
        std::lock_guard lock(mutex_);
        return Reply{200, Page("Quillbay stand-in", "Chapter clear reports received: " + std::to_string(reports_.size())),
                     html};
    });
}
