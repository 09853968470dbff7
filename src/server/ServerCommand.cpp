/*
 * Turns the command line into server options, runs the server, and maps the outcome to an exit
 * code. Run answers --help first, then lets Parse fill the options, chooses a default database if
 * none was given, and builds the server. The calling thread then blocks in the server's own Run,
 * while a second thread polls a flag that the signal handlers set and calls Stop. The two threads
 * meet again at the join, before the server object goes out of scope.
 */
#include "server/ServerCommand.h"

#include <csignal>
#include <charconv>
#include <ostream>
#include <thread>

#include "server/AdminToken.h"
#include "server/BackendServer.h"
#include "server/StorageUrl.h"

namespace {

// Accepts only a complete decimal number within low to high: "12x", "+5" and an empty text all
// fail. The range is tested after the conversion, so a number outside it, such as 99999 for a
// port, has already been written to `out` when this returns false.
bool ParseInt(const std::string& text, int low, int high, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size() && out >= low && out <= high;
}

// Splits at the last colon, so that an IPv6 host may contain colons itself: "[::1]:8700" gives
// host "::1" and port 8700. An empty host, as in ":8700", is refused. The host is stored before
// the port is checked, so the options may be half changed on failure.
bool ParseListen(const std::string& text, BackendServerOptions& options) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options.host = host;
    return ParseInt(text.substr(colon + 1), 0, 65535, options.port);
}

BackendServer* g_running = nullptr;
// The C++ standard lets a signal handler write a volatile sig_atomic_t. Nothing sets it back to 0,
// so a stop request holds for the rest of the process.
volatile std::sig_atomic_t g_stop = 0;

}  // namespace

const char* ServerCommand::Usage() {
    return "usage: brasshold-server [--listen HOST:PORT] [--database URL] [--admin-token-file F]\n"
           "                        [--tls-cert F --tls-key F] [--keep-rows N] [--threads N] [--quiet]\n"
           "  --listen HOST:PORT     address to serve on (default 127.0.0.1:8700; port 0 picks one)\n"
           "  --database URL         sqlite:PATH (default sqlite:$XDG_DATA_HOME/brasshold-server/backend.db)\n"
           "                         or postgresql://USER@HOST:PORT/DB (libpq's form)\n"
           "  --admin-token-file F   enables the admin API; F holds the operators' token (16+ characters)\n"
           "  --tls-cert F --tls-key F  serve HTTPS with this certificate and key (PEM)\n"
           "  --keep-rows N          newest rows kept per player of basedata, invendata, shopdata (default 20)\n"
           "  --threads N            request threads; each waiting second-connection poll holds one (default 64)\n"
           "  --quiet                no request log\n";
}

// Reads the arguments from left to right, so a repeated option keeps its last value. On failure
// the options read so far stay filled in, and the caller should use only `problem`.
bool ServerCommand::Parse(const std::vector<std::string>& args, BackendServerOptions& options, std::string& problem) {
    options.port = 8700;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves `i` on to the value, and the loop's own increment then steps past it. `arg` is a
        // reference bound before that move, so it still names the option in messages and in later
        // comparisons.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                problem = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--quiet") {
            options.logRequests = false;
        } else if (arg == "--listen") {
            if (!value(text)) return false;
            // The comma operator stores the message first and then returns false; the other
            // one-line failures below work the same way.
            if (!ParseListen(text, options)) return problem = "--listen takes HOST:PORT", false;
        } else if (arg == "--database") {
            if (!value(options.database)) return false;
        } else if (arg == "--admin-token-file") {
            if (!value(text)) return false;
            try {
                // The token file is read during parsing, so a file that cannot be used ends as a
                // usage error with exit code 2.
                options.api.adminToken = AdminToken::FromFile(text);
            } catch (const std::exception& e) {
                return problem = e.what(), false;
            }
        } else if (arg == "--tls-cert" || arg == "--tls-key") {
            if (!value(text)) return false;
            (arg == "--tls-cert" ? options.tlsCert : options.tlsKey) = text;
        } else if (arg == "--keep-rows") {
            if (!value(text)) return false;
            if (!ParseInt(text, 1, 100000, options.storage.keepRows)) return problem = "--keep-rows takes 1 or more", false;
        } else if (arg == "--threads") {
            if (!value(text)) return false;
            if (!ParseInt(text, 2, 4096, options.threads)) return problem = "--threads takes 2 to 4096", false;
        } else {
            problem = "unknown option " + arg;
            return false;
        }
    }
    // Can only be judged after the loop, because the two options may come in either order.
    if (options.tlsCert.empty() != options.tlsKey.empty()) return problem = "--tls-cert and --tls-key go together", false;
    return true;
}

int ServerCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Looked for before parsing, so --help works even next to arguments that Parse would refuse.
    for (const auto& a : args)
        if (a == "--help") return out << Usage(), 0;
    BackendServerOptions options;
    std::string problem;
    if (!Parse(args, options, problem)) {
        err << "brasshold-server: " << problem << "\n" << Usage();
        return 2;
    }
    if (options.database.empty()) options.database = StorageUrl::Default();
    try {
        BackendServer server(options);
        g_running = &server;
        std::signal(SIGINT, [](int) { g_stop = 1; });
        std::signal(SIGTERM, [](int) { g_stop = 1; });
        // A signal handler may only set a flag; this thread turns it into a clean stop.
        std::thread watcher([&server] {
            while (!g_stop && g_running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Reached after a signal, or after the server's Run has returned by itself and cleared
            // g_running. The 100 ms sleep bounds how late a signal is noticed.
            server.Stop();
        });
        // The port comes from the server and not from the options, since port 0 leaves the choice
        // open until it is bound. A PostgreSQL URL can carry a password, so only the word
        // "PostgreSQL" is printed for it.
        out << "brasshold-server: serving " << (server.Tls() ? "https" : "http") << "://" << options.host << ":"
            << server.Port() << " on " << (StorageUrl::IsPostgres(options.database) ? "PostgreSQL" : options.database)
            << std::endl;
        server.Run();
        // Ends the watcher's loop when no signal came; without this the join below would wait
        // forever.
        g_running = nullptr;
        watcher.join();
        out << "brasshold-server: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        g_running = nullptr;
        err << "brasshold-server: " << e.what() << "\n";
        return 1;
    }
}
