#include "app/StandInServer.h"

#include <chrono>

#include <httplib.h>

StandInServer::StandInServer() : server_(std::make_unique<httplib::Server>()) {}

StandInServer::~StandInServer() { Stop(); }

bool StandInServer::Start(int port) {
    if (thread_.joinable()) return true;
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) {
        port_ = 0;
        return false;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the loop runs would be missed and the thread never end: wait for it.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void StandInServer::Stop() {
    if (!thread_.joinable()) return;
    server_->stop();
    thread_.join();
}
