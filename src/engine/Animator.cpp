/*
 * Runs clip playback for one object. Play selects a state, poses the object at once and marks the
 * state fresh; each Update then advances the time, applies the pose and fires the events crossed
 * in that step. The current state is held as a pointer into the state vector, so growing that
 * vector means finding it again. Two cached flags, eventsOnCurrent_ and quiet_, depend on the
 * current state and the event list and must be refreshed when either changes.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace engine {

void Animator::AddState(AnimatorState state) {
    const std::string name = state.name;
    if (AnimatorState* existing = Find(name)) {
        *existing = std::move(state);
        // The assignment reuses the element, so current_ stays valid, but the new state may differ
        // in movement or drawnOnly.
        NoteCurrentEvents();
        return;
    }
    // The name is copied before the push, since current_ may dangle afterwards and could not be
    // read.
    const std::string currentName = current_ ? current_->name : std::string{};
    states_.push_back(std::move(state));
    // The vector may have moved its elements.
    current_ = currentName.empty() ? nullptr : Find(currentName);
}

void Animator::NoteCurrentEvents() {
    eventsOnCurrent_ = current_ && std::any_of(events_.begin(), events_.end(),
                                               [&](const Event& e) { return e.state == current_->name; });
    quiet_ = current_ && current_->drawnOnly && !(current_->moveFrom && current_->moveTo) && !eventsOnCurrent_;
    // Wakes Update in case it went idle in a quiet state; if the state is still quiet, the next
    // Update idles it again.
    SetUpdateIdle(false);
}

AnimatorState* Animator::Find(const std::string& name) {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::HasState(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const AnimatorState& s) { return s.name == name; });
}

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current_ ? current_->name : none;
}

float Animator::NormalizedTime() const {
    if (!current_) return 0.0f;
    if (current_->length <= 0) return 1.0f;
    return static_cast<float>(time_ / current_->length);
}

bool Animator::Play(const std::string& state, float normalizedTime) {
    const AnimatorState* s = Find(state);
    if (!s) return false;
    current_ = s;
    NoteCurrentEvents();
    if (std::isnan(normalizedTime)) normalizedTime = 0;
    // A start of 0.5 in a 4 second clip gives 2 seconds. Negative starts become 0, but starts
    // above 1 are kept, so a looping state can begin in a later pass.
    time_ = std::max(0.0, static_cast<double>(normalizedTime) * std::max(0.0f, s->length));
    playing_ = true;
    fresh_ = true;
    ++playSerial_;
    Apply();
    return true;
}

void Animator::Rewind() {
    if (!current_) return;
    time_ = 0;
    // Marked fresh again so that events at 0 are included in the next step.
    fresh_ = true;
    Apply();
}

void Animator::OnEnable() {
    if (!defaultState_.empty()) Play(defaultState_);
}

void Animator::Update() {
    if (!playing_ || !current_) return;
    if (quiet_ && !Engine::Current().Drawn()) {
        SetUpdateIdle(true);  // until the state, its events or the engine's drawing change
        return;
    }
    const TimeState& clock = Engine::Current().Clock();
    const double dt = useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    const double length = current_->length;
    // A clip without length counts as finished from the outset: before and after are both 1, so an
    // event at 1 fires on the first step and not again.
    const double before = length > 0 ? time_ / length : 1.0;
    const bool first = fresh_;
    // Cleared before the events fire, because a callback may call Play, which sets it for the new
    // state.
    fresh_ = false;
    time_ = std::max(0.0, time_ + dt * speed);
    if (length > 0) {
        const double pass = RoundNonNegative(time_ / length);
        // Snaps a time within rounding error of a pass boundary onto it. With a length of 0.5, a
        // sum just short of 1.5 becomes 1.5, so an event at the end of the third pass fires now
        // and not a frame late.
        if (std::fabs(time_ - pass * length) < kTimeEpsilon) time_ = pass * length;
    }
    const double after = length > 0 ? time_ / length : 1.0;
    // The pose comes first, so event callbacks see the object where this step put it.
    Apply();
    if (eventsOnCurrent_) FireEvents(before, after, first);
}

void Animator::Apply() {
    if (!current_) return;
    const double length = current_->length;
    double t = length > 0 ? time_ / length : 1.0;
    if (current_->loop && length > 0) {
        // Keeps the fraction of the pass: 2.25 poses at 0.25, and exactly 1 poses as the start. A
        // state that does not loop holds its end pose instead.
        t -= FloorNonNegative(t);
    } else {
        t = std::clamp(t, 0.0, 1.0);
    }
    const float progress = static_cast<float>(t);
    if (current_->moveFrom && current_->moveTo)
        GetTransform().SetLocalPosition(Vec3::Lerp(*current_->moveFrom, *current_->moveTo, progress));
    if (current_->sample && !(current_->drawnOnly && !Engine::Current().Drawn()))
        current_->sample(Owner(), progress);
}

Animator::EventId Animator::AddEvent(const std::string& state, float normalizedTime, std::function<void()> fn) {
    const EventId id = ++lastEvent_;
    events_.push_back({id, state, std::clamp(normalizedTime, 0.0f, 1.0f), std::move(fn)});
    if (current_ && current_->name == state) {
        // The flags are set directly, as one new event on the current state is enough to decide
        // both.
        eventsOnCurrent_ = true;
        quiet_ = false;
        SetUpdateIdle(false);
    }
    return id;
}

void Animator::RemoveEvent(EventId id) {
    std::erase_if(events_, [id](const Event& e) { return e.id == id; });
    NoteCurrentEvents();
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    if (!current_ || events_.empty() || to < from) return;
    const std::string state = current_->name;
    const bool loop = current_->loop;
    const std::uint64_t serial = playSerial_;
    // Each crossing in order of time, so that a looping clip passing several beats in one frame
    // reports them as they came.
    struct Due {
        double when;
        EventId id;
    };
    std::vector<Due> due;
    for (const Event& e : events_) {
        if (e.state != state) continue;
        const double firstPass = loop ? std::floor(from) : 0.0;
        const double lastPass = loop ? std::floor(to) : 0.0;
        // For a looping state, a step from 0.8 to 2.6 with an event at 0.5 tries 0.5, 1.5 and 2.5
        // and keeps the last two. An event at 1 belongs to the pass that ends there, so it is
        // found from that pass's number.
        for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
            const double when = pass + e.at;
            const bool inside = (when > from || (includeStart && when >= from)) && when <= to;
            if (inside) due.push_back({when, e.id});
        }
    }
    // Stable, so events due at the same moment fire in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.when < b.when; });
    for (const Due& d : due) {
        // Looked up again by id because an earlier callback may have added or removed events,
        // which moves the elements; a removed event is skipped.
        auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.id == d.id; });
        if (it == events_.end()) continue;
        const std::function<void()> fn = it->fn;  // the callback may remove its own event
        if (fn) fn();
        if (serial != playSerial_ || !Alive() || !IsActiveAndEnabled()) return;
    }
}

}  // namespace engine
