#pragma once
// A few PostgreSQL connections shared by the server's request threads: a request borrows one for
// the length of a call. A connection that broke is dropped and a new one made on the next borrow.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/PgConnection.h"

class PgPool {
public:
    PgPool(std::string url, int size);

    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<PgConnection> conn) : pool_(pool), conn_(std::move(conn)) {}
        Lease(Lease&&) = default;
        ~Lease();
        PgConnection* operator->() { return conn_.get(); }
        PgConnection& operator*() { return *conn_; }

    private:
        PgPool& pool_;
        std::unique_ptr<PgConnection> conn_;
    };

    Lease Borrow();
    const std::string& Url() const { return url_; }

private:
    void Return(std::unique_ptr<PgConnection> conn);

    std::string url_;
    int size_;
    int open_ = 0;
    std::mutex mutex_;
    std::condition_variable returned_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
};
