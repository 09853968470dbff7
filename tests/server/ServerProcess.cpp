/*
 * Starts the server binary as a child process and learns its port from the first line it prints,
 * so a constructed object has a server that is already listening. Output and errors share one
 * pipe, which stays open for the child's lifetime. A positive pid_ means a child still has to be
 * ended and waited for; Kill resets it so that the destructor does not do so twice.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <stdexcept>

ServerProcess::ServerProcess(const std::string& databaseUrl, const std::vector<std::string>& extra) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args{BRASSHOLD_SERVER_BINARY, "--listen", "127.0.0.1:0", "--database", databaseUrl,
                                  "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // Kept open: a closed pipe would end the server at its next line.
    output_ = ::fdopen(out[0], "r");
    char line[512] = {};
    // Waits for a line or the end of the output. If execv fails, the child exits with nothing
    // printed, the text is empty and the match below fails.
    std::string first = std::fgets(line, sizeof line, output_) ? line : "";
    std::smatch port;
    if (!std::regex_search(first, port, std::regex(R"(127\.0\.0\.1:([0-9]+))"))) {
        // The destructor does not run when a constructor throws, so the child is ended and waited
        // for here.
        Kill();
        throw std::runtime_error("brasshold-server did not start: " + first);
    }
    port_ = std::stoi(port[1]);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (output_) std::fclose(output_);
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}
