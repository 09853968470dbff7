#pragma once
// A sprite named by its atlas and its name in that atlas; the renderer draws it from the atlas's look.
#include <string>

namespace engine {

struct AtlasSprite {
    std::string atlas;
    std::string name;

    bool Empty() const { return name.empty(); }
    bool operator==(const AtlasSprite&) const = default;
};

}  // namespace engine
