#pragma once
// `brasshold check-data [--assets DIR]`: loads every table and wave script, checks every
// cross-reference and text, prints one line per table with its row count, and fails with the
// first data error (file, line, column).
#include <iosfwd>

struct CommandLine;

int RunCheckData(const CommandLine& cl, std::ostream& out, std::ostream& err);
