/*
 * Advances coroutines frame by frame. Start registers a task and runs it to its first wait; the
 * awaitables record through SetWait what the task waits for and which coroutine to resume. Tick
 * checks those waits in start order and passes the ready tasks to Resume, while Finish destroys
 * the coroutine and drops its lookup entries. The emptied task record stays in tasks_ until
 * Compact runs at the end of a Tick, so indices and references hold during the pass.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Time.h"

namespace engine {

void detail::SetWait(Routine::Handle h, RoutineWait::Kind kind, double seconds) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->wait.kind = kind;
    task->wait.remaining = seconds;
    if (task->wait.until) task->wait.until = nullptr;
    task->leaf = h;
    // The stamp makes Tick skip the task for the rest of this frame: a NextFrame awaited in frame
    // 10 resumes in frame 11 at the earliest.
    task->waitFrame = task->clock ? *task->clock : 0;
}

void detail::SetWait(Routine::Handle h, std::function<bool()>&& until) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->wait.kind = RoutineWait::Kind::Until;
    task->wait.remaining = 0;
    task->wait.until = std::move(until);
    task->leaf = h;
    task->waitFrame = task->clock ? *task->clock : 0;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A nested routine that ends hands control straight to its awaiting parent. With an error
    // recorded the parent is not resumed and so cannot catch the exception; control falls back to
    // Resume, which ends the whole task and rethrows.
    if (p.parent && !(p.task && p.task->error)) return p.parent;
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (task && !task->error) task->error = std::current_exception();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // The child shares its parent's task, so a wait inside it becomes the wait of the whole
    // routine, with the child as leaf.
    child.promise().task = parent.promise().task;
    child.promise().parent = parent;
    return child;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner, std::uint64_t frame) {
    if (!routine.Valid()) return {};
    frame_ = std::max(frame_, frame);
    auto task = std::make_unique<RoutineTask>();
    task->id = RoutineId{nextId_++};
    task->root = routine.Release();
    task->root.promise().task = task.get();
    task->leaf = task->root;
    task->owner = owner;
    task->clock = &frame_;
    task->waitFrame = frame_;
    RoutineTask& ref = *task;
    // Registered before the first run, so that the routine can already be found and stopped while
    // it executes.
    byId_[ref.id.value] = &ref;
    if (owner) byOwner_[owner].push_back(ref.id.value);
    tasks_.push_back(std::move(task));
    RoutineId id = ref.id;
    Resume(ref);
    return id;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.running = true;
    // The predicate of a finished wait goes now (its captures may hold handles), as a fresh wait would.
    task.wait.kind = RoutineWait::Kind::None;
    task.wait.remaining = 0;
    if (task.wait.until) task.wait.until = nullptr;
    // Continues the innermost coroutine, not the root. The old wait is cleared beforehand because
    // this call may record the next one.
    task.leaf.resume();
    task.running = false;
    if (task.root.done()) task.finished = true;
    if (task.finished || task.cancelled || task.error) {
        std::exception_ptr error = task.error;
        // The task leaves the lookups before the exception goes out through Start or Tick.
        Finish(task);
        if (error) std::rethrow_exception(error);
    }
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (task.running) {  // stopped from inside itself: ends when it next suspends
        task.cancelled = true;
        return;
    }
    if (!task.root) return;
    task.root.destroy();
    task.root = {};
    task.finished = true;
    byId_.erase(task.id.value);
    if (task.owner) {
        auto it = byOwner_.find(task.owner);
        if (it != byOwner_.end()) {
            std::erase(it->second, task.id.value);
            if (it->second.empty()) byOwner_.erase(it);
        }
    }
    needsCompact_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = byId_.find(id.value);
    if (it != byId_.end()) Finish(*it->second);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // A copy, because each Stop may erase from the owner's list and finally remove the list
    // itself.
    std::vector<std::uint64_t> ids = it->second;
    for (std::uint64_t id : ids) Stop(RoutineId{id});
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    auto it = byId_.find(id.value);
    return it != byId_.end() && !it->second->cancelled;
}

void RoutineScheduler::Tick(std::uint64_t frame, double scaledDelta, double unscaledDelta) {
    frame_ = frame;
    const std::size_t count = tasks_.size();  // routines started during the pass wait for the next one
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& task = *tasks_[i];
        if (!task.root || task.finished || task.cancelled || task.waitFrame == frame) continue;
        bool ready = false;
        switch (task.wait.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame: ready = true; break;
            case RoutineWait::Kind::Seconds:
                // Seconds(0.05) begun in frame 10 with steps of 0.02 goes to 0.03, 0.01 and -0.01,
                // so it resumes in frame 13 if the epsilon is below 0.01. The overshoot is not
                // carried into the next wait.
                task.wait.remaining -= scaledDelta;
                ready = task.wait.remaining <= kTimeEpsilon;
                break;
            case RoutineWait::Kind::RealSeconds:
                task.wait.remaining -= unscaledDelta;
                ready = task.wait.remaining <= kTimeEpsilon;
                break;
            case RoutineWait::Kind::Until: ready = task.wait.until && task.wait.until(); break;
        }
        if (ready) Resume(task);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(tasks_, [](const std::unique_ptr<RoutineTask>& t) { return !t->root && !t->running; });
}

}  // namespace engine
