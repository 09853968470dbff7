#pragma once
// `brasshold config [--data-dir D]`: every setting of the configuration file with its value and
// where the value comes from; secrets show only whether they are set.
#include <iosfwd>

struct CommandLine;

int RunConfig(const CommandLine& cl, std::ostream& out, std::ostream& err);
