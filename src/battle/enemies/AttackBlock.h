#pragma once
// One barrier block a boss raises on an anchor of the enemy side: it swallows bullets, one hit
// each whatever their damage, and frees its anchor when its hits are used up.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class AttackBlock : public engine::Component {
public:
    enum class E_BLOCK_TOWARD { E_TOP = 0, E_LEFT = 1, E_BOTTOM = 2, E_RIGHT = 3 };
    // The collider's size in canvas units, set when the block object is created.
    static constexpr float kWidth = 84.0f;
    static constexpr float kHeight = 50.0f;

    std::function<void(engine::Transform*)> Del_DISAPPEAR = [](engine::Transform*) {};
    bool bEnable = true;  // free for reuse
    int blockCount = 0;   // hits left

    bool bRest() const { return bEnable; }
    engine::Transform* blockRoot() const;

    void SetBlock(engine::Transform* blockRoot, E_BLOCK_TOWARD toward, int param);
    // One bullet hit by tank kind `tankindex`; its hit effect plays at `effectTarget`.
    void Attacked(int tankindex, engine::Transform* effectTarget);

    // The facing of a block on an anchor whose parent is named `groupName`.
    static E_BLOCK_TOWARD TowardOf(const std::string& groupName);

protected:
    void Awake() override;

private:
    engine::Ref<engine::SceneObject> _blockRoot;
};
