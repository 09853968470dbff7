/*
 * The public fields shape the hop: chapterNum and isBoss are read once in Awake and must be set
 * before it, while _moveY and _rePlayTime are read as the hop runs.
 */
#pragma once
// A decorative monster picture that hops in place, for scenes outside the battle.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class Image;
}

class MonsterAnimation : public engine::Component {
public:
    int chapterNum = 1;
    bool isBoss = false;
    float _moveY = 50;
    // Seconds for one full hop cycle.
    float _rePlayTime = 1;

    float delay() const { return _delay; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CoHop();
    void ShowFrame(int frame);

    engine::Ref<engine::Image> _image;
    std::string _atlas;
    std::string _stem;
    // Start offset in seconds, zero once the first hop is done.
    float _delay = 0;
    engine::Vec3 _startPosition;
    engine::RoutineId _coHop;
};
