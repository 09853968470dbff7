#pragma once
// Progress and failure lines of the player records. They go to a sink that the game's logging hooks
// can take over; by default errors go to standard error and progress lines are dropped.
#include <functional>
#include <string>

class RecordLog {
public:
    using Sink = std::function<void(bool isError, const std::string& line)>;

    static void Info(const std::string& line);
    static void Error(const std::string& line);
    // An empty sink restores the default.
    static void SetSink(Sink sink);
};
