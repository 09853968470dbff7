#pragma once
// The inventory page and its parts: the page, its deck and tank lines, and the animated character
// of each tank kind shown in a tank's info.
namespace engine {
class Resources;
}

namespace InvenTemplates {
inline constexpr const char* DECK_LINE = "Prefabs/Inven/DeckLine";
inline constexpr const char* TANK_LINE = "Prefabs/Inven/TankLine";
// "Prefabs/Inven/Character_{n}" for table index n.
inline constexpr const char* CHARACTER = "Prefabs/Inven/Character_";
// Kinds of tank a character template is made for (the tank table's indices 0 to n - 1).
inline constexpr int kCharacterKinds = 16;

void Register(engine::Resources& resources);
}  // namespace InvenTemplates
