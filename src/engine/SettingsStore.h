#pragma once
// Typed key-value settings, written atomically to the user data folder.
#include <filesystem>
namespace engine {
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}
private:
    std::filesystem::path file_;
};
}  // namespace engine
