#pragma once
// A throw-away PostgreSQL cluster for the tests of this process: initdb into a fresh temporary
// folder, served on a Unix socket in that folder only (no TCP port), stopped and removed at exit.
// Run as root, the server programs run as the unprivileged "postgres" account of Debian's package
// (else "nobody") through runuser, since PostgreSQL refuses to run as root; nothing is created.
#include <filesystem>
#include <memory>
#include <string>

#include "../TempFolder.h"

class PgTestCluster {
public:
    // The cluster of this process, started on first use; throws std::runtime_error with initdb's or
    // pg_ctl's output when it cannot start.
    static PgTestCluster& Shared();
    // `durable`: commits wait for the disk as on a real server (benchmarks); tests go without.
    explicit PgTestCluster(bool durable = false);
    ~PgTestCluster();
    PgTestCluster(const PgTestCluster&) = delete;
    PgTestCluster& operator=(const PgTestCluster&) = delete;

    // A new empty database of its own, as a libpq URL.
    std::string NewDatabase();
    const std::filesystem::path& Folder() const { return folder_->Path(); }

private:
    std::string Run(const std::string& program, const std::string& args) const;
    std::string UrlOf(const std::string& database) const;

    std::unique_ptr<TempFolder> folder_;
    std::string bin_;
    std::string asUser_;  // "runuser -u postgres -- " when run as root
    int databases_ = 0;
    bool running_ = false;
};
