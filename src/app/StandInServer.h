#pragma once
// A small HTTP server on the loopback address, serving on a thread of its own: the base of the
// stand-ins for outside web sites, used by the tests and by `brasshold platform-stand-in`.
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class StandInServer {
public:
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
    httplib::Server& Http() { return *server_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};
