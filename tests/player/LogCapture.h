#pragma once
// Collects the records' log lines for the duration of a test.
#include <string>
#include <vector>

#include "player/RecordLog.h"

namespace player_test {

struct LogCapture {
    std::vector<std::string> errors, infos;
    LogCapture() {
        RecordLog::SetSink([this](bool isError, const std::string& line) { (isError ? errors : infos).push_back(line); });
    }
    ~LogCapture() { RecordLog::SetSink({}); }
    bool ErrorContains(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace player_test
