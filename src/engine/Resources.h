#pragma once
// The assets folder: text resources, sprite atlases and object templates.
#include <filesystem>
namespace engine {
class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& Root() const { return root_; }
private:
    std::filesystem::path root_;
};
}  // namespace engine
