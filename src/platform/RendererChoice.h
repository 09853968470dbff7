#pragma once
// Which SDL renderer the window draws with. Where there is no graphics card (no display, or no GPU
// device on the machine) SDL's software renderer draws the same picture with a fraction of the
// memory and CPU that a software OpenGL stack behind the accelerated renderer costs. A player or a
// script can force either.
#include <string>
#include <string_view>

namespace platform {

enum class RendererMode { Auto, Software, Accelerated };

struct RendererChoice {
    bool software = false;
    std::string reason;  // why, in a few words, for the log line and --version

    // "auto", "software" or "accelerated"; false for anything else.
    static bool ParseMode(std::string_view text, RendererMode& out);
    // Decided before any window exists, from the video driver SDL will use and the machine's GPU
    // device nodes; the window may still fall back to software when the accelerated renderer turns
    // out to be a software rasteriser or cannot start.
    static RendererChoice Decide(RendererMode mode);
    // A GL renderer string of a CPU rasteriser ("llvmpipe", "softpipe", "swrast", ...).
    static bool IsSoftwareRasteriser(std::string_view glRenderer);
};

}  // namespace platform
