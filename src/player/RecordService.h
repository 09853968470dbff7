#pragma once
// The server side of the player's records, as the save data reaches it; the sign-in controller
// provides it.
#include <functional>
#include <string>

#include "engine/Routine.h"
#include "player/DATA_TYPE.h"

class RecordService {
public:
    // Sends one record's stored text; `done(true)` once the server has it, `done(false)` on failure.
    // It is asked only for a record marked changed, and the save data tends the mark after the answer.
    virtual engine::Routine SaveRecord(DATA_TYPE type, std::string data, std::function<void(bool)> done) = 0;
    // Reads one record's stored text; `endCallback` gets it (empty when there is no row) and is not
    // called when the request failed.
    virtual engine::Routine LoadRecord(DATA_TYPE type, std::function<void(const std::string&)> endCallback) = 0;

protected:
    ~RecordService() = default;
};
