#pragma once
// A small HTTP server on the loopback address, serving on a thread of its own: the base of the
// stand-ins for outside web sites, used by the tests and by `brasshold platform-stand-in`. The
// routes are regular expressions over the path; a handler runs on the server's thread.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

class StandInServer {
public:
    struct Request {
        std::vector<std::string> matches;  // the whole path, then the route's groups
        std::string body;
        std::string userAgent;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        std::vector<std::pair<std::string, std::string>> headers;
    };
    using Handler = std::function<Reply(const Request&)>;

    StandInServer();
    virtual ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port) and serves until Stop; false when it cannot bind.
    bool Start(int port = 0);
    void Stop();
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

protected:
    void Get(const std::string& pattern, Handler handler);
    void Post(const std::string& pattern, Handler handler);

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};
