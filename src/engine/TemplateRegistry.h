#pragma once
// Object templates by resource path ("Prefabs/Popup/Popup_Common"), each a function that builds a
// fresh detached object tree.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneObject;
using TemplateBuilder = std::function<std::unique_ptr<SceneObject>()>;

class TemplateRegistry {
public:
    // A path can be registered once; a second registration throws (two builders for one path
    // would make the result depend on start-up order).
    void Register(std::string path, TemplateBuilder builder);
    bool Has(std::string_view path) const { return builders_.find(path) != builders_.end(); }
    // A fresh tree, or nullptr for an unknown path. A builder that returns nothing throws.
    std::unique_ptr<SceneObject> Build(std::string_view path) const;

private:
    std::map<std::string, TemplateBuilder, std::less<>> builders_;
};

}  // namespace engine
