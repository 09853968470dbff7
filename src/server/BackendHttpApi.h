#pragma once
// The back-end service as HTTP+JSON routes under a version prefix: accounts, session and its
// second-connection long poll, notices, own rows, rankings, server time, and the operators' admin
// routes. Each request stands alone: the bearer token names the session, the storage holds the
// rest, so several server processes can share one database.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/AdminToken.h"
#include "server/LoginThrottle.h"
#include "server/SessionWatch.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib
class ApiRequest;
class BackendResult;
class BackendStorage;
struct BackendSession;

struct BackendHttpApiOptions {
    AdminToken adminToken;
    std::chrono::milliseconds longPoll{25000};       // longest wait of one second-connection poll
    std::chrono::milliseconds recheckEvery{1000};    // a waiting poll also looks in the database this often
};

class BackendHttpApi {
public:
    static constexpr std::size_t kMaxBodyBytes = 2 << 20;  // a full row with its JSON framing

    BackendHttpApi(BackendStorage& storage, BackendHttpApiOptions options);
    ~BackendHttpApi();

    void Mount(httplib::Server& server);
    // Wakes waiting long polls so that the server can stop.
    void Stop();

private:
    using Work = std::function<BackendResult(ApiRequest&)>;
    std::function<void(const httplib::Request&, httplib::Response&)> Route(Work work);
    BackendSession Authenticate(const ApiRequest& request);
    void RequireAdmin(const ApiRequest& request) const;

    void MountAccounts(httplib::Server& server);
    void MountRows(httplib::Server& server);
    void MountAdmin(httplib::Server& server);
    BackendResult Login(ApiRequest& request);
    BackendResult Watch(ApiRequest& request);

    BackendStorage& storage_;
    BackendHttpApiOptions options_;
    LoginThrottle throttle_;
    SessionWatch watch_;
};
