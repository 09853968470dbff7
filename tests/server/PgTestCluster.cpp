/*
 * Runs PostgreSQL's own command line programs to make and drive a private cluster. The constructor
 * finds the program folder, makes the data folder, then goes through Run for initdb and pg_ctl
 * start; the destructor stops the server the same way. Run builds each command from asUser_ and
 * bin_, so both must be set before its first call, and it turns a non-zero status into an
 * exception carrying the program's output.
 */
#include "PgTestCluster.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "server/PgConnection.h"

namespace fs = std::filesystem;

namespace {

std::string Capture(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = ::pclose(pipe);
    return out;
}

std::string BinFolder() {
    int status = 0;
    std::string bin = Capture("pg_config --bindir", status);
    while (!bin.empty() && (bin.back() == '\n' || bin.back() == ' ')) bin.pop_back();
    if (status == 0 && fs::exists(fs::path(bin) / "initdb")) return bin;
    // With the error code, a missing folder yields an empty loop rather than an exception, so the
    // message below is what the caller sees.
    std::error_code ec;
    for (const auto& version : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(version.path() / "bin" / "initdb")) return (version.path() / "bin").string();
    throw std::runtime_error("PostgreSQL's initdb is not installed (Debian package postgresql)");
}

}  // namespace

PgTestCluster& PgTestCluster::Shared() {
    static PgTestCluster cluster;
    return cluster;
}

PgTestCluster::PgTestCluster(bool durable) : bin_(BinFolder()) {
    // Not below the test's own temporary folder: that one is private to root.
    folder_ = std::make_unique<TempFolder>(fs::temp_directory_path(), "brasshold-pg");
    const fs::path& folder = folder_->Path();
    // The programs run as another account here, so that account must own the folder before initdb
    // writes to it. Otherwise asUser_ stays empty and the commands run directly.
    if (::geteuid() == 0) {
        const passwd* user = ::getpwnam("postgres");
        if (!user) user = ::getpwnam("nobody");
        if (!user) throw std::runtime_error("no unprivileged account to run PostgreSQL as");
        if (::chown(folder.c_str(), user->pw_uid, user->pw_gid) != 0)
            throw std::runtime_error("cannot hand " + folder.string() + " to " + user->pw_name);
        asUser_ = std::string("runuser -u ") + user->pw_name + " -- ";
    }
    const std::string data = (folder / "data").string();
    Run("initdb", "-D " + data + " -A trust -U brasshold -E UTF8 --no-sync --no-instructions");
    // The log file also takes the server's output away from Capture's pipe; a server still holding
    // that pipe would keep fgets from reaching its end. With -w, connections are accepted once Run
    // returns.
    Run("pg_ctl", "-D " + data + " -l " + (folder / "log").string() + " -w -t 60 -o \"-k " + folder.string() +
                      " -c listen_addresses='' -c max_connections=200" + (durable ? "" : " -c fsync=off") + "\" start");
    running_ = true;
}

PgTestCluster::~PgTestCluster() {
    try {
        // An immediate stop skips the shutdown checkpoint, which data about to be deleted does not
        // need. folder_ is destroyed after this body, so the server is gone before its files are.
        if (running_) Run("pg_ctl", "-D " + (Folder() / "data").string() + " -m immediate -w stop");
    } catch (const std::exception&) {
    }
}

std::string PgTestCluster::Run(const std::string& program, const std::string& args) const {
    int status = 0;
    std::string out = Capture(asUser_ + bin_ + "/" + program + " " + args, status);
    if (status != 0) throw std::runtime_error(program + " failed: " + out);
    return out;
}

std::string PgTestCluster::UrlOf(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + Folder().string() + "&user=brasshold";
}

std::string PgTestCluster::NewDatabase() {
    std::string name = "t";
    name += std::to_string(++databases_);
    // A connection needs an existing database, so CREATE DATABASE is sent through "postgres",
    // which initdb makes.
    PgConnection admin(UrlOf("postgres"));
    admin.Exec("CREATE DATABASE " + name);
    return UrlOf(name);
}
