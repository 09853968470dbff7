#pragma once
// Marks the lobby's top bar.
#include "engine/Component.h"

class TopUI : public engine::Component {};
