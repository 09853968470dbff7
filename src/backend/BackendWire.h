#pragma once
// The back-end's HTTP form, shared by the server and the game's client: typed columns as JSON
// ({"name": {"S": text} | {"N": number}}), and answers as an HTTP status with a JSON envelope
// ({"body": ..., "inDate": ...} on success, {"error": text} otherwise).
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "backend/BackendParam.h"
#include "backend/BackendResult.h"

class BackendWire {
public:
    static constexpr const char* kPrefix = "/v1";

    // Throws a "400" BackendError for a number that is not finite.
    static nlohmann::json Columns(const BackendParam& columns);
    // Columns from a request; a "400" BackendError names the first column that is not a typed cell.
    static BackendParam ParseColumns(const nlohmann::json& columns);

    static int HttpStatus(const BackendResult& result);
    static std::string Envelope(const BackendResult& result);
    // An answer from the server; anything that is not the envelope is a failure saying so.
    static BackendResult ParseAnswer(int httpStatus, const std::string& body);
};
