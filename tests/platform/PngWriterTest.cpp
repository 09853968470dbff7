/*
 * Checks a PNG encoder and its file saving by feeding them computed pixels and decoding the result
 * with a decoder from the test support. Checksums are pinned to known values first, then whole
 * pictures must come back bit for bit, and last a save must replace an earlier file and report
 * failures through its return value and error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../TempFolder.h"
#include "platform/PngWriter.h"
#include "PlatformTestSupport.h"

using platform::PngWriter;

namespace {

// Varies all four channels by position, so swapped channels, shifted rows or lost alpha show up in
// a comparison. Pixel (3, 2) of a large enough picture gets alpha 3 * 7 + 2 = 23, red 3, green 2
// and blue 3 ^ 2 = 1.
std::vector<std::uint32_t> Pattern(int w, int h) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<std::size_t>(y) * w + x] = (static_cast<std::uint32_t>((x * 7 + y) & 0xFF) << 24) | ((x & 0xFF) << 16) |
                                                       ((y & 0xFF) << 8) | ((x ^ y) & 0xFF);
    return px;
}

TEST(PngWriter, KnownChecksums) {
    const std::string text = "123456789";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    EXPECT_EQ(PngWriter::Crc32(p, text.size()), 0xCBF43926u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(PngWriter::Adler32(reinterpret_cast<const unsigned char*>(wiki.data()), wiki.size()), 0x11E60398u);
}

TEST(PngWriter, PicturesReadBackExactly) {
    // Sizes below, at and well above one stored block (65535 bytes) of image data.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{128, 128}, std::pair{540, 960}}) {
        const auto px = Pattern(w, h);
        const platformtest::DecodedPng png = platformtest::DecodePng(PngWriter::Encode(w, h, px));
        ASSERT_TRUE(png.error.empty()) << png.error << " at " << w << "x" << h;
        EXPECT_EQ(png.width, w);
        EXPECT_EQ(png.height, h);
        EXPECT_EQ(png.argb, px) << w << "x" << h;
    }
}

TEST(PngWriter, SaveReplacesTheFileAndRefusesWhatItCannotWrite) {
    const TempFolder dir;
    const auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(PngWriter::Save(file, 4, 4, Pattern(4, 4), error)) << error;
    // Saves over the 4x4 picture, so a decoded width of 2 shows that the old content is gone.
    ASSERT_TRUE(PngWriter::Save(file, 2, 2, Pattern(2, 2), error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(platformtest::DecodePng(bytes.str()).width, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.part"));

    EXPECT_FALSE(PngWriter::Save(dir / "missing" / "shot.png", 2, 2, Pattern(2, 2), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // A 3x3 picture needs nine pixels and gets four, so the call must be refused.
    EXPECT_FALSE(PngWriter::Save(file, 3, 3, Pattern(2, 2), error)) << "pixels do not match the size";
    EXPECT_EQ(platformtest::DecodePng(bytes.str()).width, 2) << "the old picture is untouched";
}

}  // namespace
