/*
 * Caches the splash circle's component from the shot's first child, if any.
 */
#include "battle/shots/BulletBase.h"

#include "battle/shots/MyBulletRange.h"
#include "engine/SceneObject.h"

void BulletBase::InitCache() {
    if (Owner().ChildCount() == 0) return;
    _bulletRange = Owner().Child(0)->GetComponent<MyBulletRange>();
}
