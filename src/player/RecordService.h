#pragma once
// The server side of the player's records, as the save data reaches it; the sign-in controller
// provides it.
#include <functional>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "player/DATA_TYPE.h"

class RecordService {
public:
    // Sends the records' stored texts together, all or none; `done(true)` once the server has them
    // all, `done(false)` when none was kept. It is asked only for records marked changed, and the
    // save data tends the marks after the answer.
    virtual engine::Routine SaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) = 0;
    // Reads up to `limit` stored texts of one record, newest first; `endCallback` gets them (none
    // when there is no row; a row without a text gives an empty one) and is not called when the
    // request failed.
    virtual engine::Routine LoadRecords(DATA_TYPE type, int limit,
                                        std::function<void(const std::vector<std::string>&)> endCallback) = 0;

protected:
    ~RecordService() = default;
};
