#pragma once
// Writes pictures as PNG files (8-bit RGBA). The image data is stored uncompressed inside the
// zlib stream (deflate "stored" blocks), which every PNG reader accepts; screenshots need no
// compression library that way.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class PngWriter {
public:
    // `argb` holds width x height pixels 0xAARRGGBB, rows top to bottom.
    static std::string Encode(int width, int height, const std::vector<std::uint32_t>& argb);
    // Writes through a temporary file and a rename, so a failed write never leaves half a file.
    // False, with `error` saying why, when the size is wrong or the file cannot be written.
    static bool Save(const std::filesystem::path& path, int width, int height, const std::vector<std::uint32_t>& argb,
                     std::string& error);

    static std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t Adler32(const unsigned char* data, std::size_t size, std::uint32_t adler = 1);
};

}  // namespace platform
