/*
 * Gives access to one shared table of object lists, grouped by string key. Creating or finding an
 * object answers null, and the destroy and clear calls leave the table as it is.
 */
#include "battle/ObjectManager.h"

#include "battle/ResourcesActive.h"
#include "engine/SceneObject.h"

// The local static is built on the first call, so static initialisers elsewhere can use the table
// whatever order they run in.
std::map<std::string, std::vector<std::shared_ptr<GameObjectList>>>& ObjectManager::m_ObjectList() {
    static std::map<std::string, std::vector<std::shared_ptr<GameObjectList>>> list;
    return list;
}
engine::SceneObject* ObjectManager::CreateGameObject(engine::SceneObject*, const std::string&, engine::Vec3, engine::Vec3,
                                                     engine::Vec3, bool) {
    return nullptr;
}
std::shared_ptr<GameObjectList> ObjectManager::FindObjectList(const std::string&, engine::Vec3, bool) { return nullptr; }
void ObjectManager::ObjectDestroy(engine::SceneObject*, bool) {}
void ObjectManager::DestroyObjectList() {}
void ObjectManager::ObjectListClear() {}
