#pragma once
// Marks the lobby's bottom bar (the four tabs).
#include "engine/Component.h"

class BottomUI : public engine::Component {};
