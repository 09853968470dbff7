#pragma once
// The game's log lines. The default sink writes to standard error in debug builds and nothing in
// release builds; a tool or a test may install its own (an empty sink restores the default).
#include <functional>
#include <string_view>

namespace CustomUtils::Utils {

using LogSink = std::function<void(bool isError, std::string_view line)>;
void Log(std::string_view log);
void LogError(std::string_view log);
void SetLogSink(LogSink sink);

}  // namespace CustomUtils::Utils
