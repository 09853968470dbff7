#pragma once
// Rewarded advertisements: shows a video and reports how it ended.
#include "shell/Singleton.h"

class AdMobController : public Singleton<AdMobController> {};
