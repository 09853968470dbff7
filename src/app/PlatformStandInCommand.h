#pragma once
// `brasshold platform-stand-in --port P [--web-port Q] [--data-dir D]`: the Quillbay platform
// stand-in on 127.0.0.1:P (and, with --web-port, the game's web server stand-in, using the
// "web_secret" of D's configuration) until interrupted. Point "quillbay_host" at it to link.
#include <iosfwd>

struct CommandLine;

int RunPlatformStandIn(const CommandLine& cl, std::ostream& out, std::ostream& err);
