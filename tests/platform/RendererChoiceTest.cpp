/*
 * Checks how a renderer is chosen: the mode word is parsed, the mode is combined with the video
 * driver in use to decide for or against software drawing, and driver descriptions are sorted into
 * CPU rasterisers and graphics cards. The last test opens a hidden window to see the decision take
 * effect and its reason reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/RendererChoice.h"
#include "platform/SdlWindow.h"
#include "PlatformTestSupport.h"

using platform::RendererChoice;
using platform::RendererMode;

// Matching is exact and case-sensitive, so "Software" and the empty text are refused. The mode is
// compared only after a successful parse; the value in a failing case is just a filler.
TEST(RendererChoice, ModesAreReadFromTheirWordsOnly) {
    struct Case {
        const char* text;
        bool ok;
        RendererMode mode;
    };
    for (const Case& c : {Case{"auto", true, RendererMode::Auto}, Case{"software", true, RendererMode::Software},
                          Case{"accelerated", true, RendererMode::Accelerated}, Case{"Software", false, RendererMode::Auto},
                          Case{"", false, RendererMode::Auto}, Case{"gpu", false, RendererMode::Auto}}) {
        RendererMode mode = RendererMode::Auto;
        EXPECT_EQ(RendererChoice::ParseMode(c.text, mode), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(mode, c.mode) << c.text;
        }
    }
}

// Auto gives way to the offscreen driver and names it in the reason, while an explicit request for
// acceleration wins even without a display.
TEST(RendererChoice, NoDisplayMeansSoftwareUnlessAcceleratedIsAskedFor) {
    platformtest::UseOffscreenDrivers();
    EXPECT_TRUE(RendererChoice::Decide(RendererMode::Auto).software);
    EXPECT_NE(RendererChoice::Decide(RendererMode::Auto).reason.find("offscreen"), std::string::npos);
    EXPECT_TRUE(RendererChoice::Decide(RendererMode::Software).software);
    EXPECT_FALSE(RendererChoice::Decide(RendererMode::Accelerated).software);
}

// Single words such as "LLVM" or "Mesa" cannot settle the matter, because they occur in strings of
// both groups.
TEST(RendererChoice, CpuRasterisersAreRecognisedAndGraphicsCardsAreNot) {
    EXPECT_TRUE(RendererChoice::IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(RendererChoice::IsSoftwareRasteriser("softpipe"));
    EXPECT_TRUE(RendererChoice::IsSoftwareRasteriser("Mesa X11 swrast"));
    EXPECT_FALSE(RendererChoice::IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(RendererChoice::IsSoftwareRasteriser("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(RendererChoice::IsSoftwareRasteriser(""));
}

TEST(RendererChoice, TheOffscreenWindowDrawsWithSdlsSoftwareRendererAndSaysWhy) {
    platformtest::UseOffscreenDrivers();
    platform::WindowOptions options;
    options.hidden = true;
    platform::SdlWindow window(options);
    ASSERT_TRUE(window.Ok()) << window.Error();
    EXPECT_EQ(window.RendererName(), "software");
    // Comparing rfind(text, 0) with 0 tests for a prefix, so the description may go on after these
    // words.
    EXPECT_EQ(window.RendererDescription().rfind("software, no display", 0), 0u) << window.RendererDescription();
}
