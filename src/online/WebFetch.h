#pragma once
// Plain web GET and POST requests (the account link page, the account data, the clear reports,
// the game's web server). A request runs on a thread of its own, so a slow site never holds a
// frame; its answer reaches the caller on the main thread in a later frame. Redirects are not
// followed here: the web view follows them itself so it can report each address.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"

class WebFetch {
public:
    struct Request {
        std::string method = "GET";
        std::string url;
        std::string body;
        std::string contentType;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    struct Response {
        bool answered = false;  // an HTTP answer came, whatever its status
        int status = 0;
        std::string body;
        std::string error;     // why there is no answer, or the failing status
        std::string location;  // where a redirect points
        std::vector<std::string> setCookies;

        // An answer with a status below 400: what a page or a web request counts as done.
        bool Ok() const { return answered && status < 400; }
    };
    using Done = std::function<void(const Response&)>;

    // Blocks until answered or timed out; for worker threads and the stand-ins' own checks.
    static Response Send(const Request& request);
    // Sends on a worker thread; `done` runs on the main thread through the engine's dispatcher.
    static void Start(Request request, Done done);
    // Sends and waits; the answer is left in `out`.
    static engine::Routine Fetch(Request request, std::shared_ptr<std::optional<Response>> out);

    // Fixed-step headless runs wait at the frame boundary for each answer, so a scripted run does
    // not depend on how fast the network answers. The window never waits.
    static void SetWaitAtFrameBoundary(bool wait);

    // "scheme://host[:port]" and the path with its query ("/" when none); false for an address
    // that is not http or https.
    static bool SplitUrl(const std::string& url, std::string& origin, std::string& path);
    // `location` of a redirect from `base`, made absolute.
    static std::string Resolve(const std::string& base, const std::string& location);
};
