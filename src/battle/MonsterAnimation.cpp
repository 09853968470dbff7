/*
 * The hooks leave the component as it is, and CoHop ends without waiting a frame.
 */
#include "battle/MonsterAnimation.h"

void MonsterAnimation::Awake() {}
void MonsterAnimation::OnEnable() {}
engine::Routine MonsterAnimation::CoHop() { co_return; }
void MonsterAnimation::ShowFrame(int) {}
