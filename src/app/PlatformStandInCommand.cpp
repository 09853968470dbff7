#include "app/PlatformStandInCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>

#include "app/CommandLine.h"
#include "app/QuillbayStandIn.h"
#include "app/WebServerStandIn.h"
#include "core/GameConfig.h"
#include "engine/Paths.h"

namespace {

std::atomic<bool> interrupted{false};

// Only sets the flag, as little else is allowed inside a signal handler; printing and shutdown
// stay with the main thread.
void OnSignal(int) { interrupted = true; }

bool PortOf(const std::string& text, int& port) {
    // Five digits at most keep std::stoi in range: "70000" still parses and then fails the range
    // test below, as does "0". Signs and spaces are refused here.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(text);
    return port > 0 && port < 65536;
}

}  // namespace

int RunPlatformStandIn(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    constexpr const char* usage = " (usage: brasshold platform-stand-in --port P [--web-port Q] [--data-dir D])\n";
    if (std::string problem = cl.Problem({"port", "web-port", "data-dir"}, 0); !problem.empty()) {
        err << "brasshold platform-stand-in: " << problem << usage;
        return 2;
    }
    int port = 0, webPort = 0;
    // A missing --port fails as empty text, while --web-port is checked only when given; webPort
    // left at 0 means no web server.
    if (!PortOf(cl.Get("port"), port) || (cl.Has("web-port") && !PortOf(cl.Get("web-port"), webPort))) {
        err << "brasshold platform-stand-in: --port and --web-port take a port number (1-65535)" << usage;
        return 2;
    }
    // Before anything is printed: whoever reads the first line may stop the stand-in at once.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    QuillbayStandIn platform;
    if (!platform.Start(port)) {
        err << "brasshold platform-stand-in: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "Quillbay stand-in on " << platform.Url() << " (connect key " << platform.ConnectKey()
        << "); clear reports: " << platform.Url() << "/stand-in/reports\n";
    // Declared outside the block so that the server lives until the function returns.
    std::unique_ptr<WebServerStandIn> web;
    if (webPort != 0) {
        const std::filesystem::path folder =
            cl.Has("data-dir") ? std::filesystem::path(cl.Get("data-dir")) : engine::Paths::DefaultDataDir();
        // The configuration must be loaded before the secret is read from it.
        GameConfig::Load(folder / GameConfig::FileName());
        const std::string secret = GameConfig::Get("web_secret");
        if (secret.empty()) {
            err << "brasshold platform-stand-in: --web-port needs \"web_secret\" in " << (folder / GameConfig::FileName()).string()
                << "\n";
            return 1;
        }
        web = std::make_unique<WebServerStandIn>(secret);
        if (!web->Start(webPort)) {
            err << "brasshold platform-stand-in: cannot listen on 127.0.0.1:" << webPort << "\n";
            return 1;
        }
        out << "game web server stand-in on " << web->Url() << "\n";
    }
    // Without this, a reader on a pipe might not see the addresses while the loop below waits.
    out.flush();
    while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    out << "clear reports received: " << platform.ReportCount() << "\n";
    return 0;
}
