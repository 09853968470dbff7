/*
 * Hands out instances of templates and takes them back, hiding pooled ones for reuse.
 * CreateGameObject asks FindObjectList for a free or new instance, then sets its parent, position,
 * scale and angles. ObjectDestroy frees a pooled instance by clearing the IsActive flag of its
 * ResourcesActive component, the same flag FindObjectList tests before reusing an entry.
 */
#include "core/ObjectManager.h"

#include "core/ResourcesActive.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"

using engine::SceneObject;

std::map<std::string, std::vector<std::shared_ptr<GameObjectList>>>& ObjectManager::m_ObjectList() {
    static std::map<std::string, std::vector<std::shared_ptr<GameObjectList>>> list;
    return list;
}

std::shared_ptr<GameObjectList> ObjectManager::FindObjectList(const std::string& obj, engine::Vec3 pos, bool bDontDestroy) {
    auto& list = m_ObjectList()[obj];
    std::shared_ptr<GameObjectList> found;
    for (auto& entry : list) {
        // An entry can be reused when its object and marker both still exist and the marker is
        // free. The flag is set again below, so the next call passes this instance over.
        if (!entry->Object || !entry->Active || entry->Active->IsActive) continue;
        entry->Object->SetActive(true);
        entry->Active->IsActive = true;
        entry->Object->GetTransform().SetLocalPosition(pos);
        found = entry;
        break;
    }
    if (!found) {
        SceneObject* made = engine::Engine::Current().Res().Instantiate(obj, nullptr);
        if (made) {
            made->GetTransform().SetLocalPosition(pos);
            made->GetTransform().SetLocalEuler({0, 0, 0});
            found = std::make_shared<GameObjectList>();
            found->key = obj;
            found->Object = made;
            // An instance made with bDontDestroy is neither listed nor given a marker here, so
            // ObjectDestroy destroys it unless its template already carries one.
            if (!bDontDestroy) {
                ResourcesActive* active = made->GetComponent<ResourcesActive>();
                if (!active) active = &made->AddComponent<ResourcesActive>();
                active->IsActive = true;
                found->Active = active;
                list.push_back(found);
            }
        }
    }
    // Instances destroyed elsewhere leave the pool.
    std::erase_if(list, [](const std::shared_ptr<GameObjectList>& e) { return !e->Object || e->Object->IsPendingDestroy(); });
    return found;
}

SceneObject* ObjectManager::CreateGameObject(SceneObject* _Root, const std::string& obj, engine::Vec3 pos,
                                             engine::Vec3 _Angle, engine::Vec3 scale, bool bDontDestroy) {
    std::shared_ptr<GameObjectList> entry = FindObjectList(obj, _Root ? engine::Vec3{0, 0, 0} : pos, bDontDestroy);
    if (!entry || !entry->Object) return nullptr;
    SceneObject* instance = entry->Object.Get();
    if (_Root) {
        // The parent is set before the position, because a local position is relative to the
        // parent.
        instance->SetParent(_Root, false);
        instance->GetTransform().SetLocalPosition(pos);
    }
    instance->GetTransform().SetLocalScale(scale);
    instance->GetTransform().SetLocalEuler(_Angle);
    instance->SetActive(true);
    return instance;
}

void ObjectManager::ObjectDestroy(SceneObject* gameobject, bool child) {
    if (!gameobject) return;
    if (child) {
        // The children are gathered before the first is released, so the loop does not depend on
        // the child list staying unchanged. Passing false below stops at direct children.
        std::vector<engine::Ref<SceneObject>> children;
        for (std::size_t i = 0; i < gameobject->ChildCount(); ++i) children.emplace_back(gameobject->Child(i));
        for (auto& c : children) ObjectDestroy(c.Get(), false);
    }
    // The marker alone decides between hiding and destroying. Its flag must be cleared, or the
    // hidden instance would never be picked again.
    if (ResourcesActive* active = gameobject->GetComponent<ResourcesActive>()) {
        active->IsActive = false;
        gameobject->SetActive(false);
    } else {
        gameobject->Destroy();
    }
}

void ObjectManager::ObjectListClear() {
    // Instances still in use are destroyed as well as the idle ones.
    for (auto& [key, list] : m_ObjectList())
        for (auto& entry : list)
            if (entry->Object) entry->Object->Destroy();
    m_ObjectList().clear();
}
