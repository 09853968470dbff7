/*
 * Waits on a thread of its own for PostgreSQL notifications and passes each player id to a
 * callback. Run connects, issues LISTEN, then loops over select, PQconsumeInput and PQnotifies;
 * Deliver makes the call. The destructor sets stop_ and joins, which the short waits in Run keep
 * brief.
 */
#include "server/PgSignInListener.h"

#include <chrono>
#include <charconv>
#include <memory>

#include <libpq-fe.h>
#include <sys/select.h>

#include "server/PgConnection.h"

// The thread starts using the other members at once, so thread_ must stay the last one declared.
PgSignInListener::PgSignInListener(std::string url) : url_(std::move(url)), thread_([this] { Run(); }) {}

PgSignInListener::~PgSignInListener() {
    stop_ = true;
    thread_.join();
}

void PgSignInListener::SetListener(std::function<void(std::int64_t)> listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

void PgSignInListener::Deliver(std::int64_t player) {
    std::function<void(std::int64_t)> listener;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the callback runs without mutex_ held and may itself call SetListener.
        listener = listener_;
    }
    if (listener) listener(player);
}

void PgSignInListener::Run() {
    std::unique_ptr<PgConnection> conn;
    while (!stop_) {
        if (!conn || !conn->Healthy()) {
            // A lost connection is made again; waiting polls look in the database meanwhile.
            conn.reset();
            try {
                conn = std::make_unique<PgConnection>(url_);
                conn->Exec(std::string("LISTEN ") + kChannel);
            } catch (const std::exception&) {
                conn.reset();
                // One second between attempts, cut into steps of 100 ms so that stop_ is noticed
                // soon.
                for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                continue;
            }
        }
        int socket = PQsocket(conn->Raw());
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(socket, &ready);
        // Wakes at least every 200 ms to look at stop_. select may change both the set and the
        // timeout, so they are built anew each round.
        timeval wait{0, 200000};
        if (select(socket + 1, &ready, nullptr, nullptr, &wait) < 0) continue;
        // Failure here means the connection is lost; the next round connects and listens again.
        if (!PQconsumeInput(conn->Raw())) {
            conn.reset();
            continue;
        }
        while (PGnotify* note = PQnotifies(conn->Raw())) {
            std::string_view payload = note->extra ? note->extra : "";
            std::int64_t player = 0;
            auto [end, ec] = std::from_chars(payload.data(), payload.data() + payload.size(), player);
            PQfreemem(note);
            // A payload that is not wholly a number is ignored.
            if (ec == std::errc{} && end == payload.data() + payload.size()) Deliver(player);
        }
    }
}
