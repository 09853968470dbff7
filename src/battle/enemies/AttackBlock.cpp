/*
 * Keeps a reusable barrier through its cycle of placing, taking hits and breaking. SetBlock claims
 * it and shows it on an anchor, Attacked counts it down, and the last hit hides it, marks it free
 * and hands the anchor to Del_DISAPPEAR.
 */
#include "battle/enemies/AttackBlock.h"

#include "battle/hud/EffectController.h"
#include "engine/BoxCollider2D.h"
#include "engine/SceneObject.h"

void AttackBlock::Awake() {
    auto* box = GetComponent<engine::BoxCollider2D>();
    // The collider is added only when the object has none, so the size below applies either way.
    if (!box) box = &Owner().AddComponent<engine::BoxCollider2D>();
    box->SetSize({kWidth, kHeight});
}

engine::Transform* AttackBlock::blockRoot() const { return _blockRoot ? &_blockRoot->GetTransform() : nullptr; }

void AttackBlock::SetBlock(engine::Transform* blockRoot, E_BLOCK_TOWARD toward, int param) {
    bEnable = false;
    _blockRoot = blockRoot ? &blockRoot->Owner() : nullptr;
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0, 1500, 0});
    switch (toward) {
        case E_BLOCK_TOWARD::E_TOP: t.SetLocalEuler({0, 0, 0}); break;
        case E_BLOCK_TOWARD::E_LEFT: t.SetLocalEuler({0, 0, 90}); break;
        case E_BLOCK_TOWARD::E_BOTTOM: t.SetLocalEuler({0, 0, 180}); break;
        case E_BLOCK_TOWARD::E_RIGHT: t.SetLocalEuler({0, 180, 90}); break;
    }
    // The block breaks on the hit that brings this to zero or less: 3 takes three hits, while 0 or
    // 1 breaks on the first.
    blockCount = param;
    if (blockRoot) t.SetPosition(blockRoot->Position());
    Owner().SetActive(true);
}

void AttackBlock::Attacked(int tankindex, engine::Transform* effectTarget) {
    // Two bullets can reach a block in one contact pass; a broken block takes no more hits, so its
    // anchor is handed back once.
    if (bEnable) return;
    blockCount -= 1;
    if (EffectController* effects = EffectController::instance.Get()) effects->EnemyTankAttacked(effectTarget, tankindex);
    if (blockCount <= 0) {
        Owner().SetActive(false);
        bEnable = true;
        Del_DISAPPEAR(blockRoot());
    }
}

// The first match wins in the order right, left, bottom; a name with none of the marks faces top.
AttackBlock::E_BLOCK_TOWARD AttackBlock::TowardOf(const std::string& groupName) {
    if (groupName.find("_R") != std::string::npos) return E_BLOCK_TOWARD::E_RIGHT;
    if (groupName.find("_L") != std::string::npos) return E_BLOCK_TOWARD::E_LEFT;
    if (groupName.find("_B") != std::string::npos) return E_BLOCK_TOWARD::E_BOTTOM;
    return E_BLOCK_TOWARD::E_TOP;
}
