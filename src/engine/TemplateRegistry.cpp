/*
 * Keeps builder functions in a map keyed by path and runs the matching one on each request,
 * handing ownership of the new tree to the caller.
 */
#include "engine/TemplateRegistry.h"

#include <stdexcept>

#include "engine/SceneObject.h"

namespace engine {

void TemplateRegistry::Register(std::string path, TemplateBuilder builder) {
    // Both checks run before the moves, so a throw leaves the map unchanged.
    if (!builder) throw std::invalid_argument("template \"" + path + "\" has no builder");
    if (builders_.count(path)) throw std::logic_error("template \"" + path + "\" is registered twice");
    builders_.emplace(std::move(path), std::move(builder));
}

std::unique_ptr<SceneObject> TemplateRegistry::Build(std::string_view path) const {
    auto it = builders_.find(path);
    if (it == builders_.end()) return nullptr;
    std::unique_ptr<SceneObject> tree = it->second();
    if (!tree) throw std::logic_error("template \"" + std::string(path) + "\" built nothing");
    return tree;
}

}  // namespace engine
