#pragma once
// One entry of the general object pool: the template it was made from and the instance.
#include <string>

#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
class ResourcesActive;

class GameObjectList {
public:
    std::string key;  // the template path
    engine::Ref<engine::SceneObject> Object;
    engine::Ref<ResourcesActive> Active;  // none for an instance that is not pooled
};
