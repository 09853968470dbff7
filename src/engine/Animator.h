#pragma once
// Plays named animation states on its object. A state has a clip length and a loop flag, and may move
// the object (local coordinates) from one point to another along the clip, or pose it through a
// sampling callback. Playback follows scaled time times `speed`; callbacks can be attached to
// normalized times of a state (1 = the end of each pass of the clip).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::optional<Vec3> moveFrom;  // local positions of the movement; both or none
    std::optional<Vec3> moveTo;
    // Poses the object for the progress of the current pass (0..1), after the movement.
    std::function<void(SceneObject&, float)> sample;
    // The pose changes only how things are drawn (sprite frames, colours, the offsets of pictures
    // that nothing reads back, carry no collider and take no pointer): an engine that nothing draws
    // (Engine::Drawn) skips it.
    // The movement and the events run as in a window; a state with neither has nothing left to
    // do there, so its clock stands still (its NormalizedTime is then not kept).
    bool drawnOnly = false;
};

class Animator : public Component {
public:
    using EventId = std::uint64_t;

    // Adds or replaces a state by name. A length of zero or less is a clip that ends at once.
    void AddState(AnimatorState state);
    bool HasState(const std::string& name) const;
    // Played whenever the animator is enabled; empty for none.
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    // Starts a state from a normalized time; false (and nothing changes) for an unknown state.
    bool Play(const std::string& state, float normalizedTime = 0.0f);
    // Back to the start of the current state.
    void Rewind();
    // Halts playback where it is; Play starts it again.
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }
    bool IsInState(const std::string& name) const { return playing_ && current_ && current_->name == name; }

    // Empty when nothing was played yet.
    const std::string& CurrentState() const;
    // Time in the state divided by its length: 1 at the end of a pass; a looping state goes on past 1
    // (its whole part counts the passes).
    float NormalizedTime() const;

    // Calls `fn` each time the named state passes `normalizedTime` (0..1) of a pass; for a looping
    // state once per pass. An event at 0 also fires when the state starts from 0.
    EventId AddEvent(const std::string& state, float normalizedTime, std::function<void()> fn);
    void RemoveEvent(EventId id);

    float speed = 1.0f;  // 0 freezes the clip where it is
    bool useUnscaledTime = false;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Event {
        EventId id;
        std::string state;
        float at;
        std::function<void()> fn;
    };
    AnimatorState* Find(const std::string& name);
    void Apply();
    // Events of the current state with a time in (from, to], or [from, to] on the first step.
    void FireEvents(double from, double to, bool includeStart);
    // Whether an event names the current state: most states have none, and a frame then skips the
    // search. Also notes whether the state is quiet.
    void NoteCurrentEvents();

    std::vector<AnimatorState> states_;
    std::vector<Event> events_;
    EventId lastEvent_ = 0;
    std::string defaultState_;
    const AnimatorState* current_ = nullptr;
    double time_ = 0;  // seconds in the current state
    bool playing_ = false;
    bool fresh_ = false;  // started and not yet advanced
    bool eventsOnCurrent_ = false;
    // The current state is drawn only and has no movement and no events: an engine that draws
    // nothing need not advance it. Kept here so a frame need not read the state.
    bool quiet_ = false;
    std::uint64_t playSerial_ = 0;  // a Play from inside an event ends the events of the old pass
};

}  // namespace engine
