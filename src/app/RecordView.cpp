/*
 * Turns the player's records, held as statics in SaveData, into JSON and looks up single values in
 * it. All() gives the full picture with a null for each record that is not loaded, while Summary()
 * leaves the fields of such a record out. Find() works on the JSON alone and knows nothing of the
 * records.
 */
#include "app/RecordView.h"

#include "player/SaveData.h"

using nlohmann::ordered_json;

namespace {

ordered_json Inventory(const InvenData& inven) {
    ordered_json j;
    j["selectDeck"] = inven.selectDeck;
    ordered_json decks = ordered_json::object();
    // JSON object keys are strings, so deck 0 becomes "0"; Find then reaches it as an object
    // member, not as an array position.
    for (const auto& [deck, slots] : inven.decklist) decks[std::to_string(deck)] = slots;
    j["decks"] = decks;
    ordered_json tanks = ordered_json::object();
    long long pieces = 0;
    for (const auto& [index, tank] : inven.tanklist) {
        tanks[std::to_string(index)] = {{"isGain", tank.isGain}, {"level", tank.level},
                                        {"remainPiece", tank.remainPiece}, {"totalPiece", tank.totalPiece}};
        pieces += tank.remainPiece;
    }
    j["tanks"] = tanks;
    // The pieces of every kind together: a random draw's total, whichever kinds it hit.
    j["pieces"] = pieces;
    return j;
}

ordered_json Chapters() {
    ordered_json j = ordered_json::object();
    for (const auto& [chapter, best] : SaveData::dic_chapterClearedWave)
        j[std::to_string(chapter)] = {{"wave", best.waveindex}, {"score", best.score}};
    return j;
}

}  // namespace

ordered_json RecordView::All() {
    ordered_json j;
    // ToJson() yields text, so it is parsed again to nest as an object rather than as one quoted
    // string.
    j["base"] = SaveData::baseData ? ordered_json::parse(SaveData::baseData->ToJson()) : ordered_json();
    j["inven"] = SaveData::invenData ? Inventory(*SaveData::invenData) : ordered_json();
    j["shop"] = SaveData::shopData ? ordered_json::parse(SaveData::shopData->ToJson()) : ordered_json();
    j["chapters"] = Chapters();
    j["event"] = {{"bestWave", SaveData::bestEventWave}, {"bestScore", SaveData::bestEventScore}};
    return j;
}

ordered_json RecordView::Summary() {
    ordered_json j;
    if (const BaseData* base = SaveData::baseData.get()) {
        j["level"] = base->userLevel;
        j["exp"] = base->userExp;
        j["gold"] = base->curGold;
        j["gems"] = base->curGem;
        j["fuel"] = base->curFuel;
    }
    if (const InvenData* inven = SaveData::invenData.get()) {
        j["selectDeck"] = inven->selectDeck;
        // The selected deck may have no entry in the list; the dump then shows an empty array.
        const std::vector<int>* deck = inven->decklist.Find(inven->selectDeck);
        j["deck"] = deck ? *deck : std::vector<int>{};
    }
    j["chapterBests"] = Chapters();
    return j;
}

// Takes one part off the path per round. For "inven.decks.0.2" it steps through the members
// "inven", "decks" and "0", then takes position 2 of that deck's array. An empty path returns the
// whole of `all`.
std::optional<ordered_json> RecordView::Find(const ordered_json& all, std::string_view path) {
    const ordered_json* at = &all;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string part(path.substr(0, dot));
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
        // An object is asked by name first, even for a part made of digits. For an array the
        // checks run in order: only digits, then at most eight of them, so std::stoul cannot
        // throw, and only then the bounds.
        if (at->is_object() && at->contains(part)) {
            at = &(*at)[part];
        } else if (at->is_array() && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
                   part.size() < 9 && std::stoul(part) < at->size()) {
            at = &(*at)[std::stoul(part)];
        } else {
            return std::nullopt;
        }
    }
    return *at;
}
