/*
 * Settles on software or accelerated drawing and records why. A forced mode is answered at once;
 * Auto looks first at the SDL_VIDEODRIVER variable and then, on Linux, at the device nodes.
 * IsSoftwareRasteriser is a separate test on the name of a GL renderer.
 */
#include "platform/RendererChoice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

bool HasGpuDevice() {
    std::error_code ec;
    // NVIDIA's own driver has no render node; every other Linux GPU driver has one.
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    // With the error code passed in, a missing /dev/dri gives an empty loop instead of an
    // exception. The rfind at position 0 is a prefix test, matching names such as renderD128.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

}  // namespace

// The match is exact and case-sensitive, and `out` keeps its value when the text is not known.
bool RendererChoice::ParseMode(std::string_view text, RendererMode& out) {
    if (text == "auto") out = RendererMode::Auto;
    else if (text == "software") out = RendererMode::Software;
    else if (text == "accelerated") out = RendererMode::Accelerated;
    else return false;
    return true;
}

RendererChoice RendererChoice::Decide(RendererMode mode) {
    if (mode == RendererMode::Software) return {true, "asked for"};
    if (mode == RendererMode::Accelerated) return {false, "asked for"};
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string_view d = driver ? driver : "";
    if (d == "offscreen" || d == "dummy") return {true, "no display (" + std::string(d) + " video driver)"};
#ifdef __linux__
    if (!HasGpuDevice()) return {true, "no graphics card found"};
#endif
    // Outside Linux the device check is not compiled in, so Auto ends here unless the driver
    // variable named a driver without a display.
    return {false, "graphics card found"};
}

bool RendererChoice::IsSoftwareRasteriser(std::string_view glRenderer) {
    for (std::string_view word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic"})
        if (glRenderer.find(word) != std::string_view::npos) return true;
    return false;
}

}  // namespace platform
