#pragma once
// The battle screen's layout under "UIPanel" of the UI canvas: the top bar, the bottom bar and the
// start banner, with the object names the battle screen's controller looks up.
namespace engine {
class SceneObject;
}

class BattleHudBuilder {
public:
    static void Build(engine::SceneObject& uiCanvas);
};
