#pragma once
// Files the tests read: a whole file's bytes, and the shipped assets folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Empty when the file is missing or unreadable.
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::filesystem::path ShippedAssets() { return std::filesystem::path(BRASSHOLD_SOURCE_DIR) / "assets"; }
