#pragma once
// A fault in the game's data tables. The message names the file, the line and the column, so one
// line is enough to find and fix it; loading stops at the first one.
#include <stdexcept>
#include <string>

class DataError : public std::runtime_error {
public:
    // line 0 means the whole file; an empty column means the whole line.
    DataError(std::string file, int line, std::string column, const std::string& problem);

    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Column() const { return column_; }

private:
    std::string file_;
    int line_;
    std::string column_;
};
