/*
 * Tests build a scene with the Make functions, have it drawn, and sample the result either from a
 * Frame or from a file passed through ReadFile and DecodePng. Places are given in canvas units
 * with y going up, and the renderer's view turns them into pixels with y going down. Both picture
 * sources hold packed ARGB values, which Split takes apart and Near compares with a tolerance.
 * UseOffscreenDrivers has to come before SDL starts its video or sound.
 */
#pragma once
// Shared pieces of the platform tests: SDL forced to its offscreen and dummy drivers (no display,
// no sound card), a small reader for the PNG files the game writes, and scene-building helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/PngWriter.h"
#include "platform/SdlRenderer.h"

namespace platformtest {

inline void UseOffscreenDrivers() {
    // SDL looks at these variables when it picks a driver, so setting them later has no effect.
    // The final 1 replaces a value already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The software renderer draws everything; without this the offscreen driver loads the system's
    // EGL driver for nothing, whose caches then read as leaks in the sanitizer build.
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 1);
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, which DecodePng then refuses for its missing signature.
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The alpha in the top byte is dropped: 0xFFFF0000 gives {255, 0, 0}.
inline Rgb Split(std::uint32_t p) { return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)}; }

// Each channel is compared by itself and the limit is included: with the default of 12, a red of
// 243 is near 255 and 242 is not.
inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The colour at a canvas point of a rendered frame.
inline Rgb At(const platform::Frame& f, const platform::SdlRenderer& r, engine::Vec2 canvas) {
    const engine::Vec2 p = r.View().CanvasToPixel(canvas);
    // A point on the canvas's far edge maps one past the last pixel, such as x = 540 in a frame
    // 540 wide, and is pulled back to 539. The frame must have at least one pixel.
    const int x = std::clamp(static_cast<int>(p.x), 0, f.width - 1), y = std::clamp(static_cast<int>(p.y), 0, f.height - 1);
    return Split(f.At(x, y));
}

// Pixels of a canvas rectangle that differ from `background` by more than the tolerance.
inline int CountDifferent(const platform::Frame& f, const platform::SdlRenderer& r, engine::Vec2 min, engine::Vec2 max, Rgb background,
                          int tolerance = 40) {
    // Canvas y goes up and pixel y goes down, so the top left pixel comes from min.x with max.y.
    // Using min and max unchanged would leave the loops empty.
    const engine::Vec2 a = r.View().CanvasToPixel({min.x, max.y}), b = r.View().CanvasToPixel({max.x, min.y});
    int n = 0;
    // The rectangle is cut to the frame, and its right and bottom edges are left out.
    for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(f.height, static_cast<int>(b.y)); ++y)
        for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(f.width, static_cast<int>(b.x)); ++x)
            if (!Near(Split(f.At(x, y)), background, tolerance)) ++n;
    return n;
}

inline engine::SceneObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::SceneObject& root = scene.CreateRoot(name);
    root.AddComponent<engine::Canvas>().SetSortOrder(sortOrder);
    // Puts the root's centre in the middle of the 720x1280 canvas; MakeImage and MakeLabel
    // subtract the parent's position to get back to canvas units.
    root.GetTransform().SetLocalPosition({360, 640, 0});
    root.GetTransform().SetSize({720, 1280});
    return root;
}

// An image whose centre is at `centre` canvas units (its parent sits at the canvas centre).
inline engine::Image& MakeImage(engine::SceneObject& parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                                const std::string& sprite, engine::Color color = engine::Color::White()) {
    engine::SceneObject& o = parent.CreateChild(name);
    const engine::Vec3 origin = parent.GetTransform().Position();
    // With the parent at (360, 640), a centre of (100, 1100) becomes the local position (-260,
    // 460).
    o.GetTransform().SetLocalPosition({centre.x - origin.x, centre.y - origin.y, 0});
    o.GetTransform().SetSize(size);
    auto& image = o.AddComponent<engine::Image>(engine::AtlasSprite{"UI", sprite});
    image.SetColor(color);
    return image;
}

inline engine::Text& MakeLabel(engine::SceneObject& parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                               const std::string& text, int fontSize, engine::Color color = engine::Color::White()) {
    engine::SceneObject& o = parent.CreateChild(name);
    const engine::Vec3 origin = parent.GetTransform().Position();
    o.GetTransform().SetLocalPosition({centre.x - origin.x, centre.y - origin.y, 0});
    o.GetTransform().SetSize(size);
    auto& label = o.AddComponent<engine::Text>(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::Alignment::MiddleCenter);
    label.SetColor(color);
    return label;
}

// Reads the PNG files the game writes (8-bit RGBA, stored deflate blocks), checking every CRC and
// the Adler-32 of the image data. Any other PNG is refused with a reason.
struct DecodedPng {
    int width = 0;
    int height = 0;
    // Rows run from the top down, with alpha in the highest byte of each pixel.
    std::vector<std::uint32_t> argb;
    // Empty when the file was read. Check it before using the pixels: a refusal can leave them
    // missing or only partly filled.
    std::string error;
    // The position isn't checked, so x and y must lie inside the picture.
    std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

inline std::uint32_t Be32(const std::string& s, std::size_t at) {
    // Plain char may be signed; without the casts a byte such as 0x89 would be widened with ones
    // and spoil the higher bytes. Four bytes must be present from `at` on.
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8) | static_cast<unsigned char>(s[at + 3]);
}

// Works in three stages: the chunks yield the zlib stream, its stored blocks yield the raw rows,
// and the rows yield the pixels. The first problem ends the reading with its reason in `error`.
inline DecodedPng DecodePng(const std::string& png) {
    DecodedPng out;
    if (png.size() < 8 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
        out.error = "no PNG signature";
        return out;
    }
    std::string z;
    bool ended = false;
    // A chunk takes 12 bytes besides its data: length, type and CRC. The 13 data bytes of IHDR
    // make 25, so the chunk after it starts at 8 + 25 = 33.
    for (std::size_t at = 8; at + 12 <= png.size() && !ended;) {
        const std::uint32_t len = Be32(png, at);
        if (at + 12 + len > png.size()) {
            out.error = "chunk runs past the end";
            return out;
        }
        const std::string type = png.substr(at + 4, 4);
        const std::uint32_t crc = Be32(png, at + 8 + len);
        // The CRC covers the type and the data but not the length, hence the start at the type and
        // len + 4 bytes.
        const auto* body = reinterpret_cast<const unsigned char*>(png.data() + at + 4);
        if (platform::PngWriter::Crc32(body, len + 4) != crc) {
            out.error = "bad CRC in " + type;
            return out;
        }
        const std::string data = png.substr(at + 8, len);
        if (type == "IHDR") {
            out.width = static_cast<int>(Be32(data, 0));
            out.height = static_cast<int>(Be32(data, 4));
            // Byte 8 is the bit depth and byte 9 the colour type, where 6 means RGBA.
            if (data[8] != 8 || data[9] != 6) {
                out.error = "not 8-bit RGBA";
                return out;
            }
        } else if (type == "IDAT") {
            // Image data may be split over several IDAT chunks, which form one stream only when
            // joined in order.
            z += data;
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    // The stream needs at least its 2-byte zlib header and the 4-byte checksum at its end.
    if (!ended || z.size() < 6) {
        out.error = "no image end";
        return out;
    }
    std::string raw;
    std::size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) {
            out.error = "deflate stream cut short";
            return out;
        }
        const unsigned char header = static_cast<unsigned char>(z[p]);
        // The lowest bit marks the last block and the next two give its type, 0 for stored. The
        // test below also wants the padding bits to be zero.
        last = header & 1;
        if ((header >> 1) != 0) {
            out.error = "compressed block (only stored blocks are read)";
            return out;
        }
        // Block lengths have the low byte first, unlike the PNG's own numbers, and are followed by
        // their complement: 0x0005 goes with 0xFFFA. A block holds at most 65535 bytes, so a
        // 540x960 picture needs at least 32 of them.
        const std::size_t len = static_cast<unsigned char>(z[p + 1]) | (static_cast<unsigned char>(z[p + 2]) << 8);
        const std::size_t nlen = static_cast<unsigned char>(z[p + 3]) | (static_cast<unsigned char>(z[p + 4]) << 8);
        if ((len ^ 0xFFFF) != nlen || p + 5 + len > z.size()) {
            out.error = "bad stored block";
            return out;
        }
        raw.append(z, p + 5, len);
        p += 5 + len;
    }
    // The checksum follows the last block, high byte first, and is taken over the unpacked bytes.
    if (p + 4 > z.size() ||
        Be32(z, p) != platform::PngWriter::Adler32(reinterpret_cast<const unsigned char*>(raw.data()), raw.size())) {
        out.error = "bad Adler-32";
        return out;
    }
    // Each row starts with one filter byte, so a row of 540 pixels takes 2161 bytes.
    const std::size_t stride = static_cast<std::size_t>(out.width) * 4 + 1;
    if (raw.size() != stride * static_cast<std::size_t>(out.height)) {
        out.error = "image data has the wrong size";
        return out;
    }
    out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        // Filter 0 means the row holds plain pixel bytes; other filters store differences, which
        // aren't undone here.
        if (raw[y * stride] != 0) {
            out.error = "filtered scanline";
            return out;
        }
        for (int x = 0; x < out.width; ++x) {
            const auto* px = reinterpret_cast<const unsigned char*>(raw.data() + y * stride + 1 + x * 4);
            // The file stores R, G, B, A; alpha moves to the top so that Split fits. The bytes
            // 255, 0, 0, 255 become 0xFFFF0000.
            out.argb[static_cast<std::size_t>(y) * out.width + x] =
                (static_cast<std::uint32_t>(px[3]) << 24) | (px[0] << 16) | (px[1] << 8) | px[2];
        }
    }
    return out;
}

}  // namespace platformtest
