#pragma once
// The assets folder: text resources, sprite atlases and object templates.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& Root() const { return root_; }

    // A text resource by path without extension ("CSV/TankBaseData" -> CSV/TankBaseData.csv or .txt);
    // nothing when there is no such file.
    std::optional<std::string> LoadText(std::string_view path) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
