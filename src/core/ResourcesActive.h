#pragma once
// Marks an instance of the general object pool: IsActive while it is in use.
#include "engine/Component.h"

class ResourcesActive : public engine::Component {
public:
    bool IsActive = true;
};
