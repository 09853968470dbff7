#pragma once
// The templates of the lobby's own popups: options, player card, data-reset notice, intro cartoon,
// game guide, event map, event rewards, ranking, its rows and its guide.
namespace engine {
class Resources;
}

// Once per run (a second registration of a path throws).
void RegisterLobbyPopupTemplates(engine::Resources& resources);
