#pragma once
// Session tokens: random texts handed to the client once; the service keeps only their SHA-256.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SessionToken {
public:
    // 64 lower-case hex digits from 32 random bytes.
    static std::string New();
    static bool LooksValid(std::string_view token);
    static std::vector<unsigned char> Hash(std::string_view token);
    static std::vector<unsigned char> RandomBytes(std::size_t count);
};
