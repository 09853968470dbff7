#pragma once
// The templates of the popups that pause or end a battle: "Prefabs/Popup/Popup_Pause",
// "Popup_Continue", "Popup_Result" and "Popup_Levelup", laid out for the portrait canvas.
namespace engine {
class Resources;
}

// Registers the four templates; once per run (a second registration of a path throws).
void RegisterBattlePopupTemplates(engine::Resources& resources);
