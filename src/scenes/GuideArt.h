#pragma once
// The pictures of the intro cartoon and of the fifteen guide pages, put together from the game's
// own sprites (tanks, monsters, icons, grounds) so that each shows what its text teaches.
namespace engine {
class SceneObject;
}

class GuideArt {
public:
    static constexpr int kCartoonPages = 4;
    static constexpr int kGuidePages = 15;

    // Picture `index` as a child of `parent`, filling it.
    static engine::SceneObject& CartoonPage(engine::SceneObject& parent, int index);
    static engine::SceneObject& GuidePage(engine::SceneObject& parent, int index);
};
