#pragma once
// Music tracks by index; a scene's track is picked from its kind and chapter. None keeps what plays.
enum class E_BgmSoundList { Intro = 0, World = 1, Phase1 = 2, Phase2 = 3, Phase3 = 4, Phase4 = 5, EventMap1 = 6, None = 7 };

inline constexpr int kBgmSoundCount = 7;  // the tracks, None excluded
