#pragma once
// Interface effect sounds by index into the sound controller's effect list.
enum class E_EffectSoundList { ButtonClick = 0, TankSeat = 1, CountDown = 2, LevelUp = 3, Reward = 4, StageClear = 5, StageFail = 6 };

inline constexpr int kEffectSoundCount = 7;
