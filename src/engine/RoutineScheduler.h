#pragma once
// Runs started routines once per frame in the order they were started.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

// What a frame's pass reads of every task comes first, so that it mostly shares one cache line.
struct RoutineTask {
    Routine::Handle root;
    std::uint64_t waitFrame = 0;  // frame in which the wait began; it is not checked in that frame
    bool running = false;
    bool cancelled = false;
    bool finished = false;
    RoutineWait wait;
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    RoutineId id;
    Component* owner = nullptr;
    const std::uint64_t* clock = nullptr;  // the scheduler's current frame
    std::exception_ptr error;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine and runs it up to its first wait at once.
    RoutineId Start(Routine routine, Component* owner, std::uint64_t frame);
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    bool IsRunning(RoutineId id) const;

    // One pass: resumes every routine (started before the pass) whose wait is over.
    void Tick(std::uint64_t frame, double scaledDelta, double unscaledDelta);

    std::size_t Count() const { return byId_.size(); }

    // Set by the awaitables while a routine suspends.
    static void SetCurrentWait(RoutineTask* task, RoutineWait wait);

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    void Compact();

    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::unordered_map<std::uint64_t, RoutineTask*> byId_;
    std::unordered_map<const Component*, std::vector<std::uint64_t>> byOwner_;
    std::uint64_t nextId_ = 1;
    std::uint64_t frame_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
