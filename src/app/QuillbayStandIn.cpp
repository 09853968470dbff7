#include "app/QuillbayStandIn.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body><h1>" + title + "</h1><p>" + body +
           "</p></body></html>";
}

}  // namespace

QuillbayStandIn::QuillbayStandIn(std::string gameCode, std::string connectKey)
    : gameCode_(std::move(gameCode)), connectKey_(std::move(connectKey)) {
    Routes();
}

void QuillbayStandIn::SetAccount(Account account) {
    std::lock_guard lock(mutex_);
    account_ = std::move(account);
}

std::vector<std::pair<std::string, int>> QuillbayStandIn::Reports() const {
    std::lock_guard lock(mutex_);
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
    const char* html = "text/html; charset=utf-8";
    Http().Get(R"(/page/login_game/([^/]+))", [this, html](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            userAgent_ = req.get_header_value("User-Agent");
        }
        if (req.matches[1] != gameCode_) {
            res.status = 404;
            res.set_content(Page("Unknown game", "No game has this code."), html);
            return;
        }
        res.set_header("Set-Cookie", "qb_session=" + connectKey_ + "; Path=/; HttpOnly");
        res.set_redirect("/game/login_ok/" + connectKey_, 302);
    });
    Http().Get(R"(/game/login_ok/([^/]+))", [html](const httplib::Request&, httplib::Response& res) {
        res.set_content(Page("Quillbay login complete", "You are signed in. Return to the game."), html);
    });
    Http().Get(R"(/game/info/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        ++infoRequests_;
        if (req.matches[1] != connectKey_) {
            res.status = 404;
            res.set_content(R"({"error":"unknown connect key"})", "application/json");
            return;
        }
        nlohmann::ordered_json account = {{"user_nick", account_.user_nick},
                                          {"user_id", account_.user_id},
                                          {"user_badge", account_.user_badge},
                                          {"user_no", account_.user_no}};
        res.set_content(account.dump(), "application/json");
    });
    Http().Get(R"(/game/emoticon_pack/([^/]+)/([0-9]{1,4}))", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        if (req.matches[1] != connectKey_) {
            res.status = 404;
            res.set_content(R"({"error":"unknown connect key"})", "application/json");
            return;
        }
        reports_.emplace_back(req.matches[1], std::stoi(req.matches[2]));
        res.set_content(R"({"result":"ok","count":)" + std::to_string(reports_.size()) + "}", "application/json");
    });
    Http().Get("/stand-in/reports", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [key, chapter] : reports_) list.push_back({{"connect_key", key}, {"chapter", chapter}});
        res.set_content(nlohmann::json{{"count", reports_.size()}, {"reports", list}}.dump(), "application/json");
    });
    Http().Get("/", [this, html](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.set_content(Page("Quillbay stand-in", "Chapter clear reports received: " + std::to_string(reports_.size())),
                        html);
    });
}
