#include <gtest/gtest.h>

#include "platform/OffscreenCanvas.h"
#include "platform/SpriteCache.h"

using platform::SpriteCache;

namespace {

struct SpriteCacheFixture : ::testing::Test {
    platform::OffscreenCanvas target{64, 64};
    SpriteCache cache{target.Renderer()};
    const engine::AtlasSprite tank{"CommonCharacters", "char_2"};
    void SetUp() override { ASSERT_TRUE(target.Ok()) << target.Error(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) cache.EndFrame();
    }
};

TEST_F(SpriteCacheFixture, SameSizeIsPaintedOnce) {
    const auto* a = cache.Get(tank, 80, 80);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.PaintedThisFrame(), 1u);
    Frames(1);
    EXPECT_EQ(cache.Get(tank, 80, 80), a);
    EXPECT_EQ(cache.PaintedThisFrame(), 0u);
    EXPECT_EQ(a->width, 80);
}

TEST_F(SpriteCacheFixture, ResizingUsesANearPictureUntilTheSizeSettles) {
    const auto* first = cache.Get(tank, 80, 80);
    Frames(1);
    // A tween a frame later: the 80 px picture stands in for 88 px.
    EXPECT_EQ(cache.Get(tank, 88, 88), first);
    EXPECT_EQ(cache.PaintedThisFrame(), 0u);
    // Too far from any painted size: painted at once.
    Frames(1);
    const auto* big = cache.Get(tank, 160, 160);
    EXPECT_NE(big, first);
    EXPECT_EQ(big->width, 160);
    // Once the size has stopped changing it gets its own picture.
    Frames(static_cast<int>(SpriteCache::kSettleFrames));
    const auto* settled = cache.Get(tank, 88, 88);
    EXPECT_EQ(settled->width, 88);
}

TEST_F(SpriteCacheFixture, UnusedPicturesAreDropped) {
    cache.Get(tank, 40, 40);
    cache.Get({"UI", "btn_red"}, 200, 60);
    EXPECT_EQ(cache.TextureCount(), 2u);
    for (std::uint64_t i = 0; i <= SpriteCache::kKeepFrames + 60; ++i) {
        cache.Get(tank, 40, 40);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.TextureCount(), 1u);
}

}  // namespace
