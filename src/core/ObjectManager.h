#pragma once
// A general object pool keyed by template path: instances are hidden and reused rather than
// destroyed. Static operations only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameObjectList.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}

class ObjectManager {
public:
    // template path -> its entries
    static std::map<std::string, std::vector<std::shared_ptr<GameObjectList>>>& m_ObjectList();

    // An instance of `obj` under `_Root` (or at the root of the active scene) at local position
    // `pos`, with angles `_Angle` and scale `scale`, shown. With bDontDestroy it is not pooled.
    static engine::SceneObject* CreateGameObject(engine::SceneObject* _Root, const std::string& obj, engine::Vec3 pos,
                                                 engine::Vec3 _Angle, engine::Vec3 scale, bool bDontDestroy);
    static std::shared_ptr<GameObjectList> FindObjectList(const std::string& obj, engine::Vec3 pos, bool bDontDestroy);
    // Back to the pool (or destroyed when not pooled); with `child`, its direct children first.
    static void ObjectDestroy(engine::SceneObject* gameobject, bool child);
    // Every pooled instance destroyed and the table emptied.
    static void ObjectListClear();

private:
    ObjectManager() = delete;
};
