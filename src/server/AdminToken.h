#pragma once
// The operators' secret for the admin API, read from a file. Only its SHA-256 is kept; a presented
// token is hashed the same way and compared in constant time. Never logged.
#include <filesystem>
#include <string_view>
#include <vector>

class AdminToken {
public:
    static constexpr std::size_t kMinLength = 16;

    AdminToken() = default;  // no token: the admin API is off
    // Throws std::runtime_error when the file cannot be read or the token is too short.
    static AdminToken FromFile(const std::filesystem::path& file);

    bool Enabled() const { return !hash_.empty(); }
    bool Matches(std::string_view presented) const;

private:
    std::vector<unsigned char> hash_;
};
