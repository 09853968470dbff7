#pragma once
// `brasshold-server`: its command line, start-up messages and the stop on SIGINT or SIGTERM.
// Exit codes: 0 stopped, 1 failed to start, 2 usage error.
#include <iosfwd>
#include <string>
#include <vector>

struct BackendServerOptions;

class ServerCommand {
public:
    // Fills `options` from `args`; false with a message in `problem` on a usage error.
    static bool Parse(const std::vector<std::string>& args, BackendServerOptions& options, std::string& problem);
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};
