#pragma once
// The battle field's layout numbers, in canvas units about the screen's centre (y up). The grid,
// the road and the enemy container share this origin: their local coordinates are compared.
#include <array>

#include "engine/Math.h"

namespace BattleLayout {
inline constexpr float kWorldScale = 0.01f;  // world units per canvas unit

inline constexpr int kColumns = 5;
inline constexpr int kRows = 3;
inline constexpr float kCell = 104;
inline constexpr float kSpacing = 4;
constexpr float GridHalfWidth() { return (kCell * kColumns + kSpacing * (kColumns - 1)) * 0.5f; }
constexpr float GridHalfHeight() { return (kCell * kRows + kSpacing * (kRows - 1)) * 0.5f; }

// The road: a closed rectangle around the grid.
inline constexpr float kRoadLeft = -322;
inline constexpr float kRoadRight = 322;
inline constexpr float kRoadTop = 262;
inline constexpr float kRoadBottom = -262;
inline constexpr float kRoadWidth = 64;
inline constexpr engine::Vec3 kWayStart{0, 400, 0};
inline constexpr std::array<engine::Vec3, 5> kWayPoints{{
    {0, kRoadTop, 0},
    {kRoadLeft, kRoadTop, 0},
    {kRoadLeft, kRoadBottom, 0},
    {kRoadRight, kRoadBottom, 0},
    {kRoadRight, kRoadTop, 0},
}};

// The screen's bars (HUD) end here.
inline constexpr float kTopBarBottom = 470;
inline constexpr float kBottomBarTop = -390;
}  // namespace BattleLayout
