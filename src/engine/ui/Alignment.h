#pragma once
// Where a text or a block of cells sits inside its rectangle.
namespace engine {

enum class Alignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// 0 = left, 0.5 = centre, 1 = right.
constexpr float HorizontalFactor(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 = bottom, 0.5 = middle, 1 = top.
constexpr float VerticalFactor(Alignment a) { return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace engine
