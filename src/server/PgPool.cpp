/*
 * Lends connections to threads and opens them on demand, up to a fixed number. Borrow hands out a
 * Lease whose destructor calls Return; open_ counts lent, idle and still connecting ones, and
 * mutex_ guards it together with idle_. A thread should not borrow again while it holds a lease:
 * with a size of 1 it would wait for itself.
 */
#include "server/PgPool.h"

// At least 1, as a size of 0 would leave Borrow waiting forever.
PgPool::PgPool(std::string url, int size) : url_(std::move(url)), size_(std::max(size, 1)) {}

PgPool::Lease::~Lease() {
    // A moved-from lease holds null and returns nothing.
    if (conn_) pool_.Return(std::move(conn_));
}

PgPool::Lease PgPool::Borrow() {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
    if (!idle_.empty()) {
        auto conn = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(conn));
    }
    // The place is counted before unlocking, so slow connecting blocks nobody and the limit still
    // holds.
    ++open_;
    lock.unlock();
    try {
        return Lease(*this, std::make_unique<PgConnection>(url_));
    } catch (...) {
        lock.lock();
        // Gives the place back and wakes a waiter, who may try to connect in turn.
        --open_;
        returned_.notify_one();
        throw;
    }
}

void PgPool::Return(std::unique_ptr<PgConnection> conn) {
    std::lock_guard lock(mutex_);
    if (conn->Healthy()) idle_.push_back(std::move(conn));
    else --open_;
    // Either outcome lets one waiter go on: an idle connection or a free place.
    returned_.notify_one();
}
