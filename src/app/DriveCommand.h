#pragma once
// `brasshold drive`: plays the real game from a script, headless or in the window. Exit codes: 0
// every line held, 1 a line failed, 2 a bad command line or script (nothing ran).
#include <iosfwd>

struct CommandLine;

int RunDrive(const CommandLine& cl, std::istream& in, std::ostream& out, std::ostream& err);
