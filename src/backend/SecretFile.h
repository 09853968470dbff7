#pragma once
// A secret kept in a file of its own (the admin token): its first line without surrounding white
// space, so that an editor's newline does not change it.
#include <filesystem>
#include <string>
#include <string_view>

class SecretFile {
public:
    // Throws std::runtime_error naming the file when it cannot be read or holds nothing.
    static std::string Read(const std::filesystem::path& file);
    static std::string_view Trimmed(std::string_view text);
};
