#pragma once
// `brasshold admin`: the operator's tool for the local back-end on this machine, or for a
// brasshold-server through its admin API (notices that steer the game, a look at the players). Exit codes: 0 done, 1 failed, 2 usage error.
#include <iosfwd>
#include <string>
#include <vector>

struct CommandLine;

int RunAdmin(const CommandLine& cl, std::ostream& out, std::ostream& err);

// The options of `admin` that take a value, for CommandLine::Parse.
std::vector<std::string> AdminValuedOptions();
