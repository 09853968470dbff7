/*
 * Runs a small HTTP server on a thread of its own and hides the HTTP library behind plain request
 * and reply structs. Derived classes register handlers through Get and Post; Start binds the port
 * first and then listens on the thread, and Stop ends the loop and joins it. Handlers run on the
 * server's side, so any state they share with callers needs its own lock.
 */
#include "app/StandInServer.h"

#include <chrono>

#include <httplib.h>

namespace {

// The one place the stand-ins meet cpp-httplib.
httplib::Server::Handler Adapt(StandInServer::Handler handler) {
    return [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        StandInServer::Request in;
        // Position 0 is the whole matched path, so a route's first group is matches[1].
        for (const auto& match : req.matches) in.matches.push_back(match.str());
        in.body = req.body;
        in.userAgent = req.get_header_value("User-Agent");
        const StandInServer::Reply out = handler(in);
        res.status = out.status;
        for (const auto& [name, value] : out.headers) res.set_header(name, value);
        res.set_content(out.body, out.contentType);
    };
}

}  // namespace

StandInServer::StandInServer() : server_(std::make_unique<httplib::Server>()) {}

StandInServer::~StandInServer() { Stop(); }

void StandInServer::Get(const std::string& pattern, Handler handler) { server_->Get(pattern, Adapt(std::move(handler))); }

void StandInServer::Post(const std::string& pattern, Handler handler) { server_->Post(pattern, Adapt(std::move(handler))); }

bool StandInServer::Start(int port) {
    // A second Start while serving changes nothing: it returns true and the first port stays,
    // whatever `port` says.
    if (thread_.joinable()) return true;
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        // Back to 0, so Port() does not report the -1 of a failed bind.
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed and the thread never end: wait for it.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void StandInServer::Stop() {
    // Makes Stop repeatable: a derived destructor can call it and the base destructor then finds
    // nothing to join.
    if (!thread_.joinable()) return;
    // Must come before the join, which would otherwise wait for a loop that nobody ended.
    server_->stop();
    thread_.join();
}
