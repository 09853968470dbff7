/*
 * Moves each back-end call to a worker thread and its answer back. Call numbers the work, puts it
 * in the task queue and posts a Deliver to the main dispatcher; the worker takes tasks from the
 * front, runs them on its own LocalBackend and files numbered answers under the same number;
 * Deliver matches them to the callbacks. The service, the worker and the posted deliveries share
 * one Shared object, whose mutex guards only what crosses threads. Call and Deliver must stay on
 * the main thread, since the numbering and the waiting callbacks have no lock.
 */
#include "backend/ThreadedBackend.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Dispatcher.h"

// Held by shared pointers in the service, the worker and each posted Deliver, so an answer can
// still be handed over after the service is gone. Deliver posts itself again through
// shared_from_this, which is why this must be created by make_shared.
struct ThreadedBackend::Shared : std::enable_shared_from_this<Shared> {
    using Work = std::function<void(LocalBackend&, BackendCallback)>;
    struct Task {
        // Numbers handed out by Call start at 1, so 0 is free to mark work without a callback, as
        // used by Open and WatchSecondConnection.
        std::uint64_t seq = 0;  // 0: nothing to answer
        Work work;
    };
    struct Finished {
        BackendResult result;
        // Travels with the answer so that the main thread learns of it in call order, without
        // reading the worker's flag.
        bool secondConnection = false;  // the call found the account signed in elsewhere
    };
    struct Waiting {
        std::uint64_t seq;
        BackendCallback done;
    };

    Shared(engine::Dispatcher& m, bool w) : main(m), wait(w) {}

    // Not owned: the dispatcher has to outlive the calls made here and the deliveries it runs.
    engine::Dispatcher& main;
    const bool wait;

    // Between the threads, under the mutex.
    std::mutex mutex;
    // Serves two waits: the worker's for a task or the stop, and Deliver's for an answer. Each
    // wait tests its own condition, so a wake-up meant for the other does no harm.
    std::condition_variable changed;
    std::deque<Task> tasks;
    // Keyed by call number, because an answer may lie here for some frames until its Deliver runs
    // and takes it out.
    std::map<std::uint64_t, Finished> finished;
    bool stop = false;
    // Atomic because IsInitialized reads it on the caller's thread without taking the mutex.
    std::atomic<bool> initialized{false};

    // The worker's own.
    bool raisedNow = false;

    // The main thread's own: the callbacks stay on the thread that runs them.
    std::uint64_t nextSeq = 1;
    // In call order, the oldest in front. Only the front one may be answered, which is what keeps
    // the callbacks in order.
    std::deque<Waiting> waiting;
    std::function<void(bool)> secondConnection;

    // The lock is released before the notification, so the woken worker needn't wait for it.
    void Push(Task task) {
        {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        changed.notify_all();
    }

    // Runs from the dispatcher: hands the answer of call `seq` to its callback once it is in and
    // every earlier answer has been handed over; otherwise tries again next frame.
    void Deliver(std::uint64_t seq) {
        std::optional<Finished> answer;
        // With calls 1 and 2 open, Deliver(2) finds 1 in front and posts itself again, even if
        // answer 2 is already in.
        if (!waiting.empty() && waiting.front().seq == seq) {
            std::unique_lock lock(mutex);
            // Blocks the frame until the worker has filed this answer. The wait gives up the mutex
            // meanwhile, without which the worker could not file it.
            if (wait) changed.wait(lock, [&] { return finished.count(seq) > 0; });
            if (auto it = finished.find(seq); it != finished.end()) {
                answer = std::move(it->second);
                finished.erase(it);
            }
        }
        if (!answer) {
            main.Post([self = shared_from_this(), seq] { self->Deliver(seq); });
            return;
        }
        // Taken out of the queue before it runs, since the callback may itself make a call and add
        // to the queue. The mutex is free by now too; making a call while holding it would
        // deadlock.
        BackendCallback done = std::move(waiting.front().done);
        waiting.pop_front();
        // The notice of a second connection comes before the answer of the call that found it.
        if (answer->secondConnection && secondConnection) {
            // A copy, because the handler may call WatchSecondConnection and so replace the
            // function that is running.
            auto handler = secondConnection;
            handler(true);
        }
        if (done) done(answer->result);
    }
};

// Shared is built before the thread starts, because the worker's lambda captures it. The thread
// gets its own copy of the path and shares nothing else with this object.
ThreadedBackend::ThreadedBackend(engine::Dispatcher& main, std::filesystem::path databaseFile,
                                 LocalBackendOptions options, bool waitAtFrameBoundary)
    : file_(std::move(databaseFile)), shared_(std::make_shared<Shared>(main, waitAtFrameBoundary)) {
    worker_ = std::thread([shared = shared_, file = file_, options = std::move(options)]() mutable {
        // The embedded service lives and dies on this thread; its answers go to a dispatcher of
        // the worker's own, run after every call.
        engine::Dispatcher relay;
        // Declared after the relay it refers to, so it is destroyed first.
        LocalBackend inner(relay, file, std::move(options));
        Shared& s = *shared;
        for (;;) {
            Shared::Task task;
            {
                std::unique_lock lock(s.mutex);
                s.changed.wait(lock, [&] { return s.stop || !s.tasks.empty(); });
                // A stop alone doesn't end the loop: tasks still queued are run first, and the
                // worker leaves only once the queue is empty.
                if (s.tasks.empty()) break;
                task = std::move(s.tasks.front());
                s.tasks.pop_front();
            }
            std::optional<BackendResult> answer;
            // The callback writes into a local of this round, so the answer has to come during the
            // call or from the relay's run just below.
            task.work(inner, [&answer](const BackendResult& r) { answer = r; });
            relay.RunDue();
            // Skips the flag as well: a notice raised by such a task stays set and goes out with
            // the next numbered answer.
            if (task.seq == 0) continue;
            // A call that gave no answer still files a failure; otherwise its callback, and those
            // queued behind it, would wait forever. Taking the flag also resets it, so one notice
            // goes out with one answer.
            Shared::Finished done{answer ? std::move(*answer) : BackendResult::Failure("500", "The back-end gave no answer"),
                                  std::exchange(s.raisedNow, false)};
            {
                std::lock_guard lock(s.mutex);
                s.finished.emplace(task.seq, std::move(done));
            }
            s.changed.notify_all();
        }
    });
    // Opening a new file takes several disk syncs: begun now, it is mostly done when the game asks.
    firstOpen_ = Open();
}

// Queues an opening behind the work already there and returns a future for it, so the result needs
// neither Deliver nor a running dispatcher.
std::future<BackendResult> ThreadedBackend::Open() {
    // Shared because a std::function must be copyable and a promise is not.
    auto opened = std::make_shared<std::promise<BackendResult>>();
    std::future<BackendResult> result = opened->get_future();
    shared_->Push({0, [opened, s = shared_.get()](LocalBackend& b, BackendCallback) {
                       BackendResult r = b.Initialize();
                       // Set before the promise, so a caller back from Initialize already sees the
                       // new state in IsInitialized.
                       s->initialized = b.IsInitialized();
                       opened->set_value(std::move(r));
                   }});
    return result;
}

// Blocks until the queued work has run. The flag is set under the mutex so that the worker can't
// miss it between testing its condition and falling asleep.
ThreadedBackend::~ThreadedBackend() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    worker_.join();
}

// The callback stays in the main thread's queue and only the work crosses over. Deliver is posted
// at once, before the answer exists, and keeps Shared alive by its own pointer.
void ThreadedBackend::Call(std::function<void(LocalBackend&, BackendCallback)> work, BackendCallback done) {
    Shared& s = *shared_;
    const std::uint64_t seq = s.nextSeq++;
    s.waiting.push_back({seq, std::move(done)});
    s.Push({seq, std::move(work)});
    s.main.Post([self = shared_, seq] { self->Deliver(seq); });
}

// Blocks on the future itself, so it works before the first frame has run. Moving firstOpen_ out
// leaves it invalid, which is how the next call knows to open again.
BackendResult ThreadedBackend::Initialize() {
    // The first answer is the opening started with the service; a later call (a retry) opens anew.
    std::future<BackendResult> opening = firstOpen_.valid() ? std::move(firstOpen_) : Open();
    return opening.get();
}

// Doesn't wait: it is false until an opening has succeeded on the worker.
bool ThreadedBackend::IsInitialized() const { return shared_->initialized; }

// --- Accounts and session ------------------------------------------------------------------------

void ThreadedBackend::CheckFederationAccount(const std::string& token, FederationType type, BackendCallback done) {
    // The capture copies the referenced arguments, here and in the calls below: the work runs
    // later, when the caller's strings may be gone.
    Call([=](LocalBackend& b, BackendCallback cb) { b.CheckFederationAccount(token, type, std::move(cb)); },
         std::move(done));
}

void ThreadedBackend::AuthorizeFederation(const std::string& token, FederationType type, const std::string& memo,
                                          BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.AuthorizeFederation(token, type, memo, std::move(cb)); },
         std::move(done));
}

void ThreadedBackend::CustomSignUp(const std::string& id, const std::string& password, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.CustomSignUp(id, password, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::CustomLogin(const std::string& id, const std::string& password, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.CustomLogin(id, password, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::GuestLogin(const std::string& memo, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.GuestLogin(memo, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::TokenLogin(const std::string& accessToken, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.TokenLogin(accessToken, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::IsAccessTokenAlive(BackendCallback done) {
    Call([](LocalBackend& b, BackendCallback cb) { b.IsAccessTokenAlive(std::move(cb)); }, std::move(done));
}

void ThreadedBackend::Logout(BackendCallback done) {
    Call([](LocalBackend& b, BackendCallback cb) { b.Logout(std::move(cb)); }, std::move(done));
}

void ThreadedBackend::WatchSecondConnection(const std::string& watchedInDate, std::function<void(bool)> handler) {
    const bool watch = static_cast<bool>(handler);
    // Takes effect at once, while the worker's watch changes only when its turn in the queue
    // comes. A notice from an earlier call therefore goes to the new handler, or to nobody if that
    // is empty.
    shared_->secondConnection = std::move(handler);
    // The worker only notes the notice; it reaches the handler on the main thread with the answer
    // of the call that found it.
    shared_->Push({0, [watchedInDate, watch, s = shared_.get()](LocalBackend& b, BackendCallback) {
                       std::function<void(bool)> note;
                       // Left empty when there is no handler, so the embedded service gets an
                       // empty function too.
                       if (watch) note = [s](bool) { s->raisedNow = true; };
                       b.WatchSecondConnection(watchedInDate, std::move(note));
                   }});
}

// Goes through Call although nobody wants the answer: a second connection found by polling needs a
// numbered answer to travel with.
void ThreadedBackend::Poll() {
    Call(
        [](LocalBackend& b, BackendCallback cb) {
            b.Poll();
            cb(BackendResult::Ok(nlohmann::json::object()));
        },
        {});
}

// --- Notices -------------------------------------------------------------------------------------

void ThreadedBackend::GetNoticeList(int limit, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.GetNoticeList(limit, std::move(cb)); }, std::move(done));
}

// --- The player's own rows -----------------------------------------------------------------------

void ThreadedBackend::Insert(const std::string& table, const BackendParam& columns, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.Insert(table, columns, std::move(cb)); }, std::move(done));
}

// Copies the whole batch, so the caller may change or drop its rows straight after.
void ThreadedBackend::InsertBatch(const std::vector<BackendInsert>& rows, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.InsertBatch(rows, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::GetMyRows(const std::string& table, int limit, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.GetMyRows(table, limit, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::UpdateMyRow(const std::string& table, const std::string& inDate, const BackendParam& columns,
                                  BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.UpdateMyRow(table, inDate, columns, std::move(cb)); },
         std::move(done));
}

void ThreadedBackend::DeleteMyRows(const std::string& table, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.DeleteMyRows(table, std::move(cb)); }, std::move(done));
}

// --- Rankings ------------------------------------------------------------------------------------

void ThreadedBackend::UpdateRankingScore(const std::string& rankingId, const std::string& table,
                                         const std::string& rowInDate, const std::string& scoreColumn,
                                         const BackendParam& columns, BackendCallback done) {
    Call(
        [=](LocalBackend& b, BackendCallback cb) {
            b.UpdateRankingScore(rankingId, table, rowInDate, scoreColumn, columns, std::move(cb));
        },
        std::move(done));
}

void ThreadedBackend::GetMyRank(const std::string& rankingId, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.GetMyRank(rankingId, std::move(cb)); }, std::move(done));
}

void ThreadedBackend::GetRankList(const std::string& rankingId, int limit, BackendCallback done) {
    Call([=](LocalBackend& b, BackendCallback cb) { b.GetRankList(rankingId, limit, std::move(cb)); },
         std::move(done));
}

// --- Server time ---------------------------------------------------------------------------------

void ThreadedBackend::GetServerTime(BackendCallback done) {
    Call([](LocalBackend& b, BackendCallback cb) { b.GetServerTime(std::move(cb)); }, std::move(done));
}
