#pragma once
// A sprite atlas: the names of the sprites it holds, read from assets/Atlases/<Name>.txt (one
// name a line; blank lines and lines starting with '#' are skipped). The renderer draws each name
// with its own procedural look.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Atlas {
public:
    // Reads the listing; a duplicate name or a name with control characters throws, naming the
    // file and the line.
    static Atlas Parse(std::string name, std::string_view text, std::string_view source);

    const std::string& Name() const { return name_; }
    bool Has(std::string_view sprite) const { return index_.find(sprite) != index_.end(); }
    // In file order.
    const std::vector<std::string>& Sprites() const { return sprites_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::string name_;
    std::vector<std::string> sprites_;
    std::unordered_set<std::string, Hash, std::equal_to<>> index_;
};

}  // namespace engine
