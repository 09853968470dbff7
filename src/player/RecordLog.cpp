/*
 * Keeps one process-wide sink in a function-local static, so a line logged during static
 * initialisation already finds it constructed; a later SetSink replaces it.
 */
#include "player/RecordLog.h"

#include <iostream>

namespace {
RecordLog::Sink& CurrentSink() {
    static RecordLog::Sink sink;
    return sink;
}
}  // namespace

void RecordLog::Info(const std::string& line) {
    if (auto& sink = CurrentSink()) sink(false, line);
}

void RecordLog::Error(const std::string& line) {
    if (auto& sink = CurrentSink())
        sink(true, line);
    else
        std::cerr << "[records] " << line << '\n';
}

void RecordLog::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
