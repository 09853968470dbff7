#pragma once
// The result codes of the game web server's login answer.

enum class E_WebRequestResult {
    WRR_SUCCESS = 100,
    WRR_SERVER_CHECK_DISCONNECT = 200,
    WRR_DISCONNECT = 201,
    WRR_UPDATE = 300,
    WRR_UPDATE_DISCONNECT = 301,
};
