#pragma once
// The player's held records as one JSON object, for tools that check them: "base" and "shop" with
// their stored fields, "inven" with the selected deck, the decks and the tanks, "chapters" with the
// bests by chapter index, "event" with the best event run. Fields are reached by dotted paths
// ("base.curGold", "inven.decks.0.2").
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class RecordView {
public:
    // Null members for records not loaded yet.
    static nlohmann::ordered_json All();
    // The short form a screen dump carries: level, exp, gold, gems, fuel, the selected deck and its
    // tanks, the chapter bests.
    static nlohmann::ordered_json Summary();
    // The value at a dotted path; none when a part of the path is absent.
    static std::optional<nlohmann::ordered_json> Find(const nlohmann::ordered_json& all, std::string_view path);
};
