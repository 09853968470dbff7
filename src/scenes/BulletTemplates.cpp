#include "scenes/BulletTemplates.h"

#include "engine/Resources.h"

void BulletTemplates::Register(engine::Resources&) {}
