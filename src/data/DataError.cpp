/*
 * Builds the one-line message of a table fault, leaving out the line or column when it is not
 * given.
 */
#include "data/DataError.h"

namespace {
std::string Compose(const std::string& file, int line, const std::string& column, const std::string& problem) {
    std::string msg = file;
    if (line > 0) msg += ", line " + std::to_string(line);
    if (!column.empty()) msg += ", column " + column;
    return msg + ": " + problem;
}
}  // namespace

// The base class is initialised first, so Compose reads file and column before they are moved into
// the members.
DataError::DataError(std::string file, int line, std::string column, const std::string& problem)
    : std::runtime_error(Compose(file, line, column, problem)),
      file_(std::move(file)),
      line_(line),
      column_(std::move(column)) {}
