/*
 * Keeps a block's count, gives access to its root transform, which may be null, and reads a side
 * from a group name.
 */
#include "battle/AttackBlock.h"

#include "engine/SceneObject.h"

void AttackBlock::Awake() {}
engine::Transform* AttackBlock::blockRoot() const { return _blockRoot ? &_blockRoot->GetTransform() : nullptr; }
void AttackBlock::SetBlock(engine::Transform*, E_BLOCK_TOWARD, int param) { blockCount = param; }
void AttackBlock::Attacked(int, engine::Transform*) {}
// The first marker found wins, in the order tested: "A_B_L" gives E_LEFT, and a name without a
// marker E_TOP.
AttackBlock::E_BLOCK_TOWARD AttackBlock::TowardOf(const std::string& groupName) {
    if (groupName.find("_R") != std::string::npos) return E_BLOCK_TOWARD::E_RIGHT;
    if (groupName.find("_L") != std::string::npos) return E_BLOCK_TOWARD::E_LEFT;
    if (groupName.find("_B") != std::string::npos) return E_BLOCK_TOWARD::E_BOTTOM;
    return E_BLOCK_TOWARD::E_TOP;
}
