#pragma once
// Marks one chapter page of the world map.
#include "engine/Component.h"

class WorldMapPage : public engine::Component {};
