/*
 * Sends both kinds of log line through one function to the installed sink, or to standard error in
 * debug builds when there is none.
 */
#include "core/UtilsLog.h"

#include <cstdio>
#include <mutex>

namespace CustomUtils::Utils {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
};

LogState& Logging() {
    static LogState state;
    return state;
}

void WriteLog(bool isError, std::string_view line) {
    LogState& state = Logging();
    // The lock is held while the sink runs, so a sink must not log or call SetLogSink itself: the
    // mutex is not recursive.
    std::lock_guard lock(state.mutex);
    if (state.sink) {
        state.sink(isError, line);
        return;
    }
#ifndef NDEBUG
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
#endif
}

}  // namespace

void Log(std::string_view log) { WriteLog(false, log); }
void LogError(std::string_view log) { WriteLog(true, log); }

void SetLogSink(LogSink sink) {
    LogState& state = Logging();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace CustomUtils::Utils
