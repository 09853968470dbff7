#pragma once
// A real brasshold-server process on loopback (the built binary), for the tests that need a second
// process or a hard kill. The port is picked by the server and read from its first line.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

class ServerProcess {
public:
    // Starts `brasshold-server --listen 127.0.0.1:0 --database URL --quiet` plus `extra`; throws
    // std::runtime_error with the server's output when it does not come up.
    explicit ServerProcess(const std::string& databaseUrl, const std::vector<std::string>& extra = {});
    ~ServerProcess();

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // SIGKILL, then waits for the process.
    void Kill();

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::FILE* output_ = nullptr;
};
