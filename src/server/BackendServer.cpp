#include "server/BackendServer.h"

#include <chrono>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>
#include <sys/socket.h>

#include "server/StorageUrl.h"

namespace {

// Method, path (never the query, headers or body: they may carry secrets), status and time.
void LogRequest(const httplib::Request& req, const httplib::Response& res) {
    std::ostringstream line;
    auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    line << stamp << " " << req.remote_addr << " " << req.method << " " << req.path << " " << res.status << "\n";
    std::clog << line.str() << std::flush;
}

}  // namespace

BackendServer::BackendServer(BackendServerOptions options) : options_(std::move(options)) {
    if (options_.tlsCert.empty() != options_.tlsKey.empty())
        throw std::runtime_error("--tls-cert and --tls-key go together");
    storage_ = StorageUrl::Open(options_.database.empty() ? StorageUrl::Default() : options_.database,
                                options_.storage, std::max(4, options_.threads / 2));
    api_ = std::make_unique<BackendHttpApi>(*storage_, options_.api);
    if (Tls()) {
        auto tls = std::make_unique<httplib::SSLServer>(options_.tlsCert.c_str(), options_.tlsKey.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("cannot use the TLS certificate " + options_.tlsCert.string() + " with key " +
                                     options_.tlsKey.string());
        http_ = std::move(tls);
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    int threads = std::max(options_.threads, 2);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Small answers go out at once instead of waiting for the peer's delayed acknowledgement.
    http_->set_tcp_nodelay(true);
    http_->set_keep_alive_max_count(1000);
    // An idle connection holds a request thread this long, and a stop waits for it.
    http_->set_keep_alive_timeout(5);
    if (options_.logRequests) http_->set_logger(LogRequest);
    api_->Mount(*http_);
    int listening = -1;
    http_->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    if (options_.port == 0) {
        port_ = http_->bind_to_any_port(options_.host);
    } else if (http_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
    }
    http_->set_socket_options(httplib::default_socket_options);
    // The library listens with a queue of 5 connections. When more players connect at once than
    // that (a server restart, the evening peak), the kernel drops the rest of the handshakes and
    // their first requests wait seconds for a retry; listening again only lengthens the queue.
    if (port_ > 0 && listening >= 0 && ::listen(listening, SOMAXCONN) != 0)
        throw std::runtime_error("cannot lengthen the queue of connections on " + options_.host + ":" +
                                 std::to_string(port_));
    if (port_ <= 0) {
        port_ = 0;
        throw std::runtime_error("cannot listen on " + options_.host + ":" + std::to_string(options_.port));
    }
}

BackendServer::~BackendServer() {
    Stop();
}

void BackendServer::Run() {
    http_->listen_after_bind();
}

void BackendServer::Stop() {
    if (api_) api_->Stop();
    if (http_) http_->stop();
}
