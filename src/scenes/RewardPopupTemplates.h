#pragma once
// The templates of the lobby's reward popups: the daily gift with its seven days and the stage
// reward carousel with its reward slot.
namespace engine {
class Resources;
}

// Once per run (a second registration of a path throws).
void RegisterRewardPopupTemplates(engine::Resources& resources);
