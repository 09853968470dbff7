#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../TempFolder.h"
#include "app/QuillbayStandIn.h"
#include "online/WebFetch.h"

namespace {

// Blocks until a whole line has come and keeps its newline; gives an empty string once the pipe
// has ended.
std::string Line(FILE* pipe) {
    char buffer[512];
    return std::fgets(buffer, sizeof buffer, pipe) ? std::string(buffer) : std::string();
}

int FreePort() {
    QuillbayStandIn probe;
    return probe.Start() ? probe.Port() : 0;
}

TEST(PlatformStandInCommandTest, ServesThePlatformAndCountsTheClearReports) {
    const int port = FreePort();
    ASSERT_GT(port, 0);
    // The shell prints its own process id and then becomes the server through exec, which keeps
    // that id. So the first line read is the id that the signal is sent to later.
    const std::string command = "sh -c 'echo $$; exec \"" BRASSHOLD_BINARY "\" platform-stand-in --port " +
                                std::to_string(port) + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    const int pid = std::atoi(Line(pipe).c_str());
    ASSERT_GT(pid, 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    // Searching backwards from position 0 matches only at the start of the line. Waiting for this
    // line also keeps the first request from being sent too early.
    EXPECT_EQ(Line(pipe).rfind("Quillbay stand-in on " + url, 0), 0u);

    WebFetch::Request request;
    request.url = url + "/page/login_game/brasshold";
    const WebFetch::Response login = WebFetch::Send(request);
    EXPECT_EQ(login.status, 302);
    // The key is whatever follows the last slash of the redirect, which is read here and not
    // followed.
    const std::string key = login.location.substr(login.location.rfind('/') + 1);
    EXPECT_EQ(login.location, "/game/login_ok/" + key);
    for (const char* chapter : {"1", "2"}) {
        request.url = url + "/game/emoticon_pack/" + key + "/" + chapter;
        EXPECT_EQ(WebFetch::Send(request).status, 200);
    }
    request.url = url + "/game/emoticon_pack/not-the-key/3";
    // A report with a wrong key is refused and must not be counted, so the total below stays at 2.
    EXPECT_EQ(WebFetch::Send(request).status, 404);
    request.url = url + "/stand-in/reports";
    const WebFetch::Response count = WebFetch::Send(request);
    EXPECT_NE(count.body.find("\"count\":2"), std::string::npos) << count.body;
    request.url = url + "/";
    EXPECT_NE(WebFetch::Send(request).body.find("Chapter clear reports received: 2"), std::string::npos);

    kill(pid, SIGTERM);
    // The last line is read before pclose. WIFEXITED then tells a server that handled the signal
    // and ended with 0 from one that was killed by it.
    EXPECT_EQ(Line(pipe), "clear reports received: 2\n");
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(PlatformStandInCommandTest, ABadCommandLineIsRefused) {
    TempFolder folder;
    const struct {
        std::string args;
        int exit;
    } cases[] = {
        {"", 2},
        {"--port", 2},
        {"--port abc", 2},
        {"--port 70000", 2},
        {"--port 8080 --bogus", 2},
        {"--port " + std::to_string(FreePort()) + " --web-port " + std::to_string(FreePort()) + " --data-dir '" +
             folder.Path().string() + "'",
         1},  // the web server stand-in needs the secret of the configuration
    };
    // A malformed command line gives 2, and 70000 is one because ports end at 65535. The last case
    // is well formed and fails only later, hence its 1.
    for (const auto& c : cases) {
        const std::string command = "\"" BRASSHOLD_BINARY "\" platform-stand-in " + c.args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), c.exit) << c.args;
    }
}

}  // namespace
