/*
 * Returns the shared host only while its object is active in the hierarchy.
 */
#include "core/RequestHost.h"

#include "engine/Component.h"
#include "engine/SceneObject.h"

engine::Component* RequestHost::Active() {
    engine::Component* host = instance.Get();
    return host && host->Owner().ActiveInHierarchy() ? host : nullptr;
}
