#pragma once
// brasshold simulate: headless battles of one chapter played by a bot, one JSON line per run and,
// for several runs, a summary line. The same seed gives the same output.
#include <iosfwd>

struct CommandLine;

int RunSimulate(const CommandLine& cl, std::ostream& out, std::ostream& err);
