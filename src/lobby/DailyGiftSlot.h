#pragma once
// One day of the daily gift popup: the day's number, up to three reward groups (icon and count),
// and which of "taken", "ready to claim" or "counting down" it shows.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine
struct DailyLoginGiftData;
class RemainTimeText;

class DailyGiftSlot : public engine::Component {
public:
    enum class State { None, Clear, Claim, Time };

    // Set by the template: three groups each of go_Gift, img_gift and text_count.
    engine::Ref<engine::Text> text_day;
    std::vector<engine::Ref<engine::SceneObject>> go_Gift;
    std::vector<engine::Ref<engine::Image>> img_gift;
    std::vector<engine::Ref<engine::Text>> text_count;
    engine::Ref<engine::SceneObject> goClaim;
    engine::Ref<engine::SceneObject> goClear;
    engine::Ref<engine::SceneObject> goTime;
    engine::Ref<RemainTimeText> remainTime;

    // Shows day `day` (1 to 7); a day without a gift row shows only its number.
    void Init(int day);
    void StateUpdate();
    State state() const { return _state; }
    int day() const { return _day; }

    // What day `day` shows with `claimed` gifts taken and the next one due at `nextTime`.
    static State StateOf(int day, int claimed, std::int64_t nextTime, std::int64_t now);
    // Day 3 and day 5 give a tank in place of their random pieces until the player owns it; the
    // row itself changes, so that the claim of the day grants the tank, and changes back once the
    // tank is owned.
    static void SwapInTank(int day, DailyLoginGiftData& row);

private:
    int _day = 0;
    State _state = State::None;
};
