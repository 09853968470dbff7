/*
 * Builds, changes, stores and reads back the tank inventory. A new inventory comes from the tank
 * table; a stored text then replaces the parts it carries. Decks hold tank indexes only, and the
 * level and pieces behind an index are looked up in the tank list. Operations that alter stored
 * data set the changed flag, while loading a text leaves it as it was. The writer and the reader
 * in this source depend on the same order of pieces and must be changed together.
 */
#include "player/InvenData.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "data/DataTable.h"
#include "player/PlayerTables.h"
#include "player/RecordJson.h"
#include "player/RecordLog.h"
#include "player/SaveData.h"
#include "core/ConstValue.h"

namespace {

bool IsStartingTank(int index) {
    const auto& owned = ConstValue::INIT_INVEN_TANK_INDEX;
    return std::find(owned.begin(), owned.end(), index) != owned.end();
}

// Costs are looked up by level alone, so tanks of equal level share a row. Null means that there
// is no higher level or that no tables are loaded.
const PieceData* NextLevelRow(const InvenTankData& entry) {
    const DataTable* tables = PlayerTables::Get();
    return tables ? tables->dic_PieceLevelData.Find(entry.level + 1) : nullptr;
}

// Gives one part more than there are separators, empty ones included; an empty text gives a single
// empty part. The piece list of the reader is therefore never empty. The parts point into the
// given text.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// The value of a piece: the text between its first and second "-".
std::string_view ValueOf(std::string_view piece) {
    const std::size_t first = piece.find('-');
    if (first == std::string_view::npos) return {};
    const std::size_t second = piece.find('-', first + 1);
    return piece.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
}

// False past the end as well, which lets a text stop before a later section.
bool HasValue(const std::vector<std::string_view>& pieces, std::size_t p) {
    return p < pieces.size() && pieces[p].find('-') != std::string_view::npos;
}

// Reads the stored text piece by piece; the first problem stops it with a message naming the piece.
class InvenTextReader {
public:
    // The pieces are views, so the text must outlive the reader.
    explicit InvenTextReader(std::string_view text) : pieces_(Split(text, '_')) {}

    // Walks the pieces in the order ToText writes them: version, tanks, decks, selected deck. A
    // section that is absent leaves its part of the record as it was; one that is present replaces
    // its list completely. On failure the record may already be partly overwritten, so the caller
    // hands over a copy.
    bool Apply(InvenData& r) {
        std::size_t p = 0;
        if (HasValue(pieces_, 0)) {
            if (!Number(0, r.version)) return false;
            p = 1;
        }
        if (HasValue(pieces_, p)) {
            int count = 0;
            if (!Count(p, count)) return false;
            r.tanklist.clear();
            ++p;
            // Each entry is a key piece followed by a value piece, hence the step of two.
            for (int i = 0; i < count; ++i, p += 2) {
                int key = 0;
                InvenTankData entry;
                if (!Present(p + 1) || !Number(p, key) || !Entry(p + 1, entry)) return false;
                if (!r.tanklist.TryAdd(key, entry)) return Fail(p, "repeats tank " + std::to_string(key));
            }
        }
        if (HasValue(pieces_, p)) {
            int count = 0;
            if (!Count(p, count)) return false;
            r.decklist.clear();
            ++p;
            for (int i = 0; i < count; ++i, p += 2) {
                int deck = 0;
                if (!Present(p + 1) || !Number(p, deck)) return false;
                if (!r.decklist.TryAdd(deck, {})) return Fail(p, "repeats deck " + std::to_string(deck));
                const std::string_view list = ValueOf(pieces_[p + 1]);
                // An empty deck is stored as "value-" with nothing behind it. Splitting that would
                // give one empty item, which Parse refuses.
                if (list.empty()) continue;
                for (std::string_view item : Split(list, ',')) {
                    int tank = 0;
                    if (!Parse(item, tank)) return Fail(p + 1, "holds a tank index that is not a whole number");
                    r.decklist.at(deck).push_back(tank);
                }
            }
        }
        if (HasValue(pieces_, p) && !Number(p, r.selectDeck)) return false;
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    // Accepts only a complete, non-negative int: an empty text, "12a", "-3" and a number too large
    // for int are all refused.
    static bool Parse(std::string_view s, int& out) {
        if (s.empty()) return false;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 0;
    }
    bool Fail(std::size_t p, const std::string& problem) {
        // Quotes at most 60 characters of the piece, since a tank entry can be long.
        error_ = "invendata: piece " + std::to_string(p) + " (\"" +
                 std::string(p < pieces_.size() ? pieces_[p].substr(0, 60) : std::string_view{}) + "\") " + problem;
        return false;
    }
    bool Present(std::size_t p) {
        if (p < pieces_.size()) return true;
        error_ = "invendata: the text ends after piece " + std::to_string(pieces_.size() - 1) + " (cut short)";
        return false;
    }
    bool Number(std::size_t p, int& out) {
        if (!Present(p)) return false;
        if (!Parse(ValueOf(pieces_[p]), out)) return Fail(p, "does not carry a whole number");
        return true;
    }
    // With 8 pieces and the count at piece 1, 6 pieces follow, so 3 entries are the most it may
    // announce; 4 is refused. Number has already shown that the piece exists and is not negative,
    // so neither the subtraction nor the cast can wrap.
    bool Count(std::size_t p, int& out) {
        if (!Number(p, out)) return false;
        // Each counted item takes two pieces: a larger count cannot be read from this text.
        if (static_cast<std::size_t>(out) > (pieces_.size() - p - 1) / 2)
            return Fail(p, "counts more entries than the text holds (cut short)");
        return true;
    }
    // The value ends at the second "-", so an entry with a negative number arrives cut off and is
    // not valid JSON.
    bool Entry(std::size_t p, InvenTankData& out) {
        RecordJson in("invendata tank entry", ValueOf(pieces_[p]));
        in.Read("tableIndex", out.tableIndex);
        in.Read("isGain", out.isGain);
        in.Read("level", out.level);
        in.Read("remainPiece", out.remainPiece);
        in.Read("totalPiece", out.totalPiece);
        if (!in.Ok()) return Fail(p, "is not a tank entry: " + in.Error());
        return true;
    }

    std::vector<std::string_view> pieces_;
    std::string error_;
};

}  // namespace

InvenData::InvenData() : version(SaveData::version) { InvenDataSet(); }

void InvenData::InvenDataSet() {
    const DataTable* tables = PlayerTables::Get();
    if (!tables) RecordLog::Error("InvenData: the tank table is not loaded; the inventory starts empty");
    if (tables)
        for (const auto& [index, row] : tables->dic_TankBaseData)
            tanklist.Set(index, InvenTankData{index, IsStartingTank(index), 1, 0, 0});
    // The decks are created even without a tank table, and before the next loop, which needs deck
    // 0 to exist.
    for (int deck = 0; deck < ConstValue::INVEN_DECK_MAX; ++deck) decklist.Set(deck, {});
    for (const auto& [index, entry] : tanklist)
        if (entry.isGain) decklist.at(0).push_back(index);
}

// An unknown deck number counts as not full.
bool InvenData::isDeckMax(int deck) const {
    const auto* list = decklist.Find(deck);
    return list && static_cast<int>(list->size()) >= ConstValue::GAMESTART_DECK_LIMIT;
}

// Negative indexes have no stored form (the text uses "-" as its separator), so decks never take them.
void InvenData::AddDeckTank(int deck, int tankIndex) {
    auto* list = decklist.Find(deck);
    if (!list || tankIndex < 0) return;
    list->push_back(tankIndex);
    bInvendataChanged = true;
}

// Removes the first match only; the tanks behind it move up one slot. The record is marked changed
// only if something was removed.
void InvenData::DelectDeckTank(int deck, int tankIndex) {
    auto* list = decklist.Find(deck);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), tankIndex);
    if (it == list->end()) return;
    list->erase(it);
    bInvendataChanged = true;
}

// While the deck has room, the slot index is ignored and the tank goes to the end.
void InvenData::ChangeDeckTank(int deck, int slotindex, int tankIndex) {
    auto* list = decklist.Find(deck);
    if (!list || tankIndex < 0) return;
    if (isDeckMax(deck) && slotindex >= 0 && slotindex < static_cast<int>(list->size()))
        (*list)[static_cast<std::size_t>(slotindex)] = tankIndex;
    else
        list->push_back(tankIndex);
    bInvendataChanged = true;
}

// With bEnterInit set, the selection changes without marking the record for saving. A negative
// number is refused because the stored text cannot carry it.
void InvenData::ChangeDeck(int deck, bool bEnterInit) {
    if (deck < 0) return;
    selectDeck = deck;
    if (!bEnterInit) bInvendataChanged = true;
}

int InvenData::GetTableIndexOfDeck(int deck, int index) const {
    const auto* list = decklist.Find(deck);
    if (!list || index < 0 || index >= static_cast<int>(list->size())) return -1;
    return (*list)[static_cast<std::size_t>(index)];
}

// Takes a slot number, where GetInvenDataOfDeck2 takes a tank index. The result points into the
// tank list, so look it up again after SetInvendata, which replaces that list. It is null for an
// empty slot or a tank the list does not hold.
InvenTankData* InvenData::GetInvenDataOfDeck(int deck, int index) {
    const int tank = GetTableIndexOfDeck(deck, index);
    return tank < 0 ? nullptr : tanklist.Find(tank);
}

InvenTankData* InvenData::GetInvenDataOfDeck2(int deck, int tankindex) {
    return GetDeckInOut(deck, tankindex) ? tanklist.Find(tankindex) : nullptr;
}

const InvenTankData* InvenData::GetInvenDataOfDeck2(int deck, int tankindex) const {
    return GetDeckInOut(deck, tankindex) ? tanklist.Find(tankindex) : nullptr;
}

bool InvenData::GetDeckInOut(int deck, int index) const {
    const auto* list = decklist.Find(deck);
    return list && std::find(list->begin(), list->end(), index) != list->end();
}

InvenTankData* InvenData::GetInvenData(int index) { return tanklist.Find(index); }

const InvenTankData* InvenData::GetInvenData(int index) const { return tanklist.Find(index); }

// A tank already listed keeps its level and pieces and only becomes owned. One that is not listed,
// such as a tank absent from the loaded text, is added at level 1 if the tank table knows it.
void InvenData::GainTank(int index) {
    if (InvenTankData* entry = tanklist.Find(index)) {
        entry->isGain = true;
    } else {
        const DataTable* tables = PlayerTables::Get();
        if (!tables || !tables->dic_TankBaseData.Contains(index)) return;
        tanklist.Set(index, InvenTankData{index, true, 1, 0, 0});
    }
    bInvendataChanged = true;
}

// Pieces also gather for listed tanks that are not owned yet. Only remainPiece is spent later;
// totalPiece keeps the sum.
void InvenData::GainTankPiece(int index, int piece) {
    InvenTankData* entry = tanklist.Find(index);
    if (!entry || piece < 0) return;  // a negative count has no stored form
    entry->totalPiece += piece;
    entry->remainPiece += piece;
    bInvendataChanged = true;
}

int InvenData::GetNextLevelPiece(int index) const {
    const InvenTankData* entry = tanklist.Find(index);
    if (!entry) return -1;
    const PieceData* next = NextLevelRow(*entry);
    return next ? next->piece : 0;
}

std::int64_t InvenData::GetNextLevelPrice(int index) const {
    const InvenTankData* entry = tanklist.Find(index);
    if (!entry) return -1;
    const PieceData* next = NextLevelRow(*entry);
    return next ? next->price : 0;
}

// Gold is taken last among the checks, so a refusal costs nothing. With 25 pieces left and a next
// level of 20 pieces and 500 gold, the tank goes up one level, keeps 5 pieces, and 500 gold is
// paid. At the highest level both costs are 0, so the piece check passes and the price check is
// what refuses.
bool InvenData::UpgradeLevel(int index) {
    InvenTankData* entry = tanklist.Find(index);
    if (!entry) return false;
    const int pieces = GetNextLevelPiece(index);
    const std::int64_t price = GetNextLevelPrice(index);
    if (entry->remainPiece < pieces || price <= 0) return false;
    if (!SaveData::baseData || !SaveData::baseData->SetGold(-price)) return false;
    entry->remainPiece -= pieces;
    entry->level += 1;
    bInvendataChanged = true;
    return true;
}

// The reader splits at every "_" and ends a value at the second "-", so the JSON member names must
// contain neither character.
std::string InvenData::ToText() const {
    std::string out = "version-" + std::to_string(version) + "_inventotal-" + std::to_string(tanklist.size());
    for (const auto& [index, e] : tanklist) {
        nlohmann::ordered_json j;
        j["tableIndex"] = e.tableIndex;
        j["isGain"] = e.isGain;
        j["level"] = e.level;
        j["remainPiece"] = e.remainPiece;
        j["totalPiece"] = e.totalPiece;
        out += "_key-" + std::to_string(index) + "_value-" + j.dump();
    }
    out += "_decktotal-" + std::to_string(decklist.size());
    for (const auto& [deck, tanks] : decklist) {
        out += "_key-" + std::to_string(deck) + "_value-";
        for (std::size_t i = 0; i < tanks.size(); ++i) out += (i ? "," : "") + std::to_string(tanks[i]);
    }
    out += "_selectdeck-" + std::to_string(selectDeck);
    return out;
}

// The changed flag travels with the copy and keeps its value, since the reader does not touch it.
bool InvenData::SetInvendata(std::string_view text, std::string& error) {
    if (text.empty()) return true;
    // Read into a copy so that a broken text never leaves a half-read inventory behind.
    InvenData fresh = *this;
    InvenTextReader reader(text);
    if (!reader.Apply(fresh)) {
        error = reader.Error();
        return false;
    }
    *this = std::move(fresh);
    return true;
}
