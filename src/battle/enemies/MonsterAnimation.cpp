/*
 * Picks a frame atlas from the chapter and boss flag, then hops the picture forever by swapping
 * three frames while moving its local position. Awake captures the rest position and the sprite
 * name stem; OnEnable and the hop routine build on both, so they need Awake to have run.
 */
#include "battle/enemies/MonsterAnimation.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"

void MonsterAnimation::Awake() {
    _atlas = (isBoss ? "MonsterBoss_chapter" : "Monsters_chapter") + std::to_string(chapterNum);
    // A random start offset of up to a second, so that several pictures do not hop in step.
    _delay = engine::Random::Shared().Range(0.0f, 1.0f);
    _startPosition = GetTransform().LocalPosition();
    _image = Owner().GetComponent<engine::Image>();
    if (engine::Image* image = _image.Get()) {
        const std::string& name = image->SpriteName();
        // The last character is taken as the frame number: "abc_1" gives the stem "abc_", to which
        // ShowFrame appends 1, 2 or 3. Frame numbers must therefore be a single digit.
        _stem = name.empty() ? name : name.substr(0, name.size() - 1);
    }
    ShowFrame(1);
}

void MonsterAnimation::OnEnable() {
    // Hiding can cut a hop off in mid-air, so each showing starts again from rest.
    GetTransform().SetLocalPosition(_startPosition);
    StopRoutine(_coHop);
    _coHop = StartRoutine(CoHop());
}

void MonsterAnimation::ShowFrame(int frame) {
    if (engine::Image* image = _image.Get()) image->SetSprite(engine::AtlasSprite{_atlas, _stem + std::to_string(frame)});
}

engine::Routine MonsterAnimation::CoHop() {
    const float x = _startPosition.x;
    const float y = _startPosition.y;
    while (true) {
        if (_delay > 0) co_await engine::Seconds{_delay};
        // Rise and fall take 0.45 of the cycle each and the rest on frame 1 takes 0.1, so
        // _rePlayTime 1 gives a one-second cycle.
        const float half = 0.45f * _rePlayTime;
        ShowFrame(2);
        for (float t = 0; t < half;) {
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
            const float k = half > 0 ? std::min(t / half, 1.0f) : 1.0f;
            GetTransform().SetLocalPosition({x, y + _moveY * k, 1});
        }
        ShowFrame(3);
        for (float t = 0; t < half;) {
            co_await engine::NextFrame{};
            t += engine::Time::DeltaTime();
            const float k = half > 0 ? std::min(t / half, 1.0f) : 1.0f;
            GetTransform().SetLocalPosition({x, y + _moveY * (1.0f - k), 1});
        }
        ShowFrame(1);
        co_await engine::Seconds{0.1 * _rePlayTime};
        // The offset applies before the first hop; later cycles follow on at once.
        _delay = 0;
    }
}
