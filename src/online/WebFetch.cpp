/*
 * Sends HTTP requests through httplib on detached worker threads and hands each answer back
 * through the engine's dispatcher. Start shares one Pending between the worker, which fills it
 * from Send, and Deliver, which posts itself again until the answer is there and then calls the
 * callback. Fetch wraps Start in a routine that waits for the answer. Send relies on SplitUrl to
 * check the address and part the origin from the path.
 */
#include "online/WebFetch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/Dispatcher.h"
#include "engine/Engine.h"

namespace {

// Read afresh on each Deliver, so a change also affects requests already under way.
std::atomic<bool> waitAtBoundary{false};

// Longest wait of a headless frame for an answer; the client's own time-outs end a request first.
constexpr auto kBoundaryWait = std::chrono::seconds(20);

// The mutex guards the response, which stays empty until Send returns. Failures fill it too, so an
// unreachable server still ends the wait.
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<WebFetch::Response> response;
};

void Deliver(engine::Dispatcher& dispatcher, std::shared_ptr<Pending> pending, WebFetch::Done done) {
    std::optional<WebFetch::Response> response;
    {
        std::unique_lock lock(pending->mutex);
        // The test inside the wait catches an answer that came before it began, when no further
        // notify would follow. A time-out falls through to another post.
        if (waitAtBoundary) pending->changed.wait_for(lock, kBoundaryWait, [&] { return pending->response.has_value(); });
        // Copied under the lock so that the callback below runs with the lock released.
        response = pending->response;
    }
    if (!response) {
        dispatcher.Post([&dispatcher, pending, done = std::move(done)]() mutable { Deliver(dispatcher, pending, std::move(done)); });
        return;
    }
    if (done) done(*response);
}

}  // namespace

bool WebFetch::SplitUrl(const std::string& url, std::string& origin, std::string& path) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return false;
    // Searching past "://" keeps its slashes from ending the origin. With no match, the whole
    // address is the origin.
    const std::size_t slash = url.find_first_of("/?#", scheme + 3);
    origin = url.substr(0, slash);
    if (origin.size() <= scheme + 3) return false;
    path = slash == std::string::npos ? "/" : url.substr(slash);
    if (const std::size_t hash = path.find('#'); hash != std::string::npos) path.erase(hash);
    // A query straight after the host, as in "?a=1", becomes "/?a=1"; a lone fragment, cut above,
    // leaves "/".
    if (path.empty() || path[0] != '/') path = "/" + path;
    return true;
}

std::string WebFetch::Resolve(const std::string& base, const std::string& location) {
    if (location.find("://") != std::string::npos) return location;
    std::string origin, path;
    if (!SplitUrl(base, origin, path)) return location;
    // Keeps the base's scheme with its colon, so "http:" goes before a location starting with
    // "//".
    if (location.rfind("//", 0) == 0) return origin.substr(0, origin.find("://") + 1) + location;
    if (!location.empty() && location[0] == '/') return origin + location;
    const std::size_t query = path.find('?');
    std::string folder = path.substr(0, query);
    // The query was cut first because it may hold slashes. From "/a/b?x=1", the location "c" gives
    // "/a/c".
    folder.erase(folder.rfind('/') + 1);
    return origin + folder + location;
}

WebFetch::Response WebFetch::Send(const Request& request) {
    Response response;
    std::string origin, path;
    if (!SplitUrl(request.url, origin, path)) {
        response.error = "not a web address: " + request.url;
        return response;
    }
    httplib::Client client(origin);
    client.set_connection_timeout(std::chrono::seconds(5));
    client.set_read_timeout(std::chrono::seconds(10));
    client.set_write_timeout(std::chrono::seconds(10));
    client.set_follow_location(false);
    httplib::Request out;
    out.method = request.method;
    out.path = path;
    for (const auto& [name, value] : request.headers) out.set_header(name, value);
    if (request.method == "POST" || request.method == "PUT") {
        out.body = request.body;
        out.set_header("Content-Type", request.contentType.empty() ? "text/plain; charset=utf-8" : request.contentType);
    }
    httplib::Result answer = client.send(out);
    if (!answer) {
        response.error = "cannot reach " + origin + ": " + httplib::to_string(answer.error());
        return response;
    }
    // From here the request counts as answered; a status of 400 or more sets the error but keeps
    // the body.
    response.answered = true;
    response.status = answer->status;
    response.body = answer->body;
    response.location = answer->get_header_value("Location");
    const std::size_t cookies = answer->get_header_value_count("Set-Cookie");
    for (std::size_t i = 0; i < cookies; ++i) response.setCookies.push_back(answer->get_header_value("Set-Cookie", i));
    if (response.status >= 400) response.error = "HTTP " + std::to_string(response.status);
    return response;
}

void WebFetch::Start(Request request, Done done) {
    auto pending = std::make_shared<Pending>();
    // The worker touches only the shared answer, so it may outlive the game without harm.
    std::thread([pending, request = std::move(request)] {
        Response response = Send(request);
        {
            std::lock_guard lock(pending->mutex);
            pending->response = std::move(response);
        }
        pending->changed.notify_all();
    }).detach();
    engine::Dispatcher& dispatcher = engine::Engine::Current().Dispatch();
    dispatcher.Post([&dispatcher, pending, done = std::move(done)]() mutable { Deliver(dispatcher, pending, std::move(done)); });
}

// The output must come in empty, since an old value would end the wait at once. Failed requests
// fill it as well.
engine::Routine WebFetch::Fetch(Request request, std::shared_ptr<std::optional<Response>> out) {
    Start(std::move(request), [out](const Response& r) { *out = r; });
    auto answered = [out] { return out->has_value(); };
    co_await engine::Until(answered);
}

void WebFetch::SetWaitAtFrameBoundary(bool wait) { waitAtBoundary = wait; }
