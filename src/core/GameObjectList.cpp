/*
 * Gives a pool entry's transform, or null when its object is gone.
 */
#include "core/GameObjectList.h"

#include "engine/SceneObject.h"

engine::Transform* GameObjectList::Trans() const { return Object ? &Object->GetTransform() : nullptr; }
