/*
 * Edits one player's stored records: it reads the newest row of each, applies the change in memory
 * through the record classes and writes the text back. Run keeps to a fixed order of command line,
 * player, data tables, records, changes and writes, and every refusal comes before the first
 * write. A request that is turned down gives exit code 2; data that cannot be loaded, read or
 * written gives 1.
 */
#include "app/AdminPlayerEdit.h"

#include <charconv>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/CommandLine.h"
#include "backend/BackendAdmin.h"
#include "data/CSVReader.h"
#include "data/DataError.h"
#include "data/DataTable.h"
#include "engine/Paths.h"
#include "player/BaseData.h"
#include "player/DATA_TYPE.h"
#include "player/InvenData.h"
#include "player/PlayerTables.h"

namespace {

constexpr int kEditOk = 0, kEditFailed = 1, kRefused = 2;

// The whole text has to be the number: "-5" passes, while "12x" stops at the x and is refused, as
// are "+5", a leading space and a value too large for the type.
bool ParseInt(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// The stored text of a record row ("data" column), or empty with `problem` set.
std::string StoredText(const BackendAdmin::Row& row, std::string& problem) {
    const nlohmann::json columns = nlohmann::json::parse(row.columns, nullptr, false);
    // Expects {"data":{"S":"..."}} and tests each level before reading the next, since the row may
    // hold JSON of another shape or none at all.
    if (columns.is_object() && columns.contains("data") && columns["data"].is_object() && columns["data"].contains("S") &&
        columns["data"]["S"].is_string())
        return columns["data"]["S"].get<std::string>();
    // Callers look at `problem` and not at the returned text, because a stored text may itself be
    // empty.
    problem = "the " + row.table + " row " + row.inDate + " has no stored text";
    return {};
}

// Keeps the data tables alive and handed to the records while the command runs.
struct Tables {
    std::unique_ptr<DataTable> table;
    // The body of a destructor runs before the members are destroyed, so PlayerTables drops its
    // pointer while the table still exists.
    ~Tables() { PlayerTables::Use(nullptr); }
};

}  // namespace

// RunAdmin uses this list both for parsing and for what grant and set accept, so an option read in
// Run has to be named here too.
std::vector<std::string> AdminPlayerEdit::ValuedOptions() { return {"gold", "gems", "fuel", "pieces", "tank", "level", "exp"}; }

int AdminPlayerEdit::Run(BackendAdmin& admin, const std::string& verb, const std::string& who, const CommandLine& cl,
                         std::ostream& out, std::ostream& err) {
    auto refuse = [&err](const std::string& why) {
        err << "brasshold admin: " << why << "\n";
        return kRefused;
    };
    // The numbers first: nothing is read or written for a bad command line.
    struct Amount {
        const char* option;
        long long value = 0;
        // Tells an option given as 0 from one that was left out.
        bool given = false;
    };
    Amount gold{"gold"}, gems{"gems"}, fuel{"fuel"}, tank{"tank"}, level{"level"}, exp{"exp"};
    // Pointers, so that the loop fills the named variables themselves and the checks below can use
    // them by name.
    Amount* amounts[] = {&gold, &gems, &fuel, &tank, &level, &exp};
    for (Amount* a : amounts) {
        if (!cl.Has(a->option)) continue;
        if (!ParseInt(cl.Get(a->option), a->value)) return refuse(std::string("--") + a->option + " takes a whole number");
        a->given = true;
    }
    // A tank index of -1 stands for no --pieces; the later checks test for an index from 0.
    long long pieceTank = -1, pieceCount = 0;
    if (cl.Has("pieces")) {
        const std::string text = cl.Get("pieces");
        const std::size_t colon = text.find(':');
        // "3:20" means tank 3 and 20 pieces. "3", "3:x" and "3:0" are all refused.
        if (colon == std::string::npos || !ParseInt(text.substr(0, colon), pieceTank) ||
            !ParseInt(text.substr(colon + 1), pieceCount) || pieceCount < 1)
            return refuse("--pieces takes TANK:N, a tank index and a count from 1");
    }
    if (verb == "grant") {
        if (level.given || exp.given) return refuse("player grant takes --gold, --gems, --fuel, --pieces and --tank; levels are set with player set");
        // Counts which options are present and not their amounts, so --gold 0 is enough to pass.
        if (!gold.given && !gems.given && !fuel.given && !tank.given && pieceTank < 0)
            return refuse("player grant needs at least one of --gold N, --gems N, --fuel N, --pieces TANK:N, --tank TANK");
    } else {
        // This branch is player set, since the caller sends no verb but grant and set.
        if (!level.given) return refuse("player set needs --level N");
        if (gold.given || gems.given || fuel.given || tank.given || pieceTank >= 0)
            return refuse("player set takes --level N and --exp N");
        if (exp.given && exp.value < 0) return refuse("--exp takes a number from 0");
    }

    // The account id is tried when no nickname matches, so a nickname that equals another player's
    // id wins.
    std::vector<BackendAdmin::Player> players = admin.FindByNickname(who);
    if (players.empty())
        for (auto& p : admin.Players())
            if (p.customId == who) players.push_back(p);
    if (players.empty()) return refuse("no player with nickname or id \"" + who + "\"");
    // Nicknames may be shared, and an edit must not pick one of several players by chance.
    if (players.size() > 1) return refuse("several players answer to \"" + who + "\"; name one by its account id");
    const BackendAdmin::Player& player = players.front();

    // Declared before the records, so it is destroyed after them and the tables outlast everything
    // built on them.
    Tables tables;
    const std::filesystem::path assets = cl.Has("assets") ? std::filesystem::path(cl.Get("assets")) : engine::Paths::DefaultAssetsDir();
    try {
        tables.table = std::make_unique<DataTable>(CSVReader::FolderLoader(assets));
        tables.table->LoadData();
    } catch (const DataError& e) {
        err << "brasshold admin: the data tables in " << assets.string() << " do not load: " << e.what() << "\n";
        return kEditFailed;
    }
    // Handed over after the tables have loaded and before the first record is made.
    PlayerTables::Use(tables.table.get());

    const std::string baseTable(TableNameOf(DATA_TYPE::E_BASE));
    const std::string invenTable(TableNameOf(DATA_TYPE::E_INVEN));
    // A player who never saved plays on a new player's records, as the game makes them.
    std::optional<BackendAdmin::Row> baseRow = admin.NewestRow(player.inDate, baseTable);
    std::string problem;
    std::unique_ptr<BaseData> base;
    if (baseRow) {
        const std::string baseText = StoredText(*baseRow, problem);
        // A row without stored text and a text that FromJson refuses both leave `base` null, and
        // `problem` says which it was.
        if (problem.empty()) base = BaseData::FromJson(baseText, problem);
    } else {
        base = std::make_unique<BaseData>();
    }
    if (!base) {
        err << "brasshold admin: the base record cannot be read: " << problem << "\n";
        return kEditFailed;
    }
    std::vector<std::string> changes;
    // The notes are collected here and printed after the writes, so a refused or failed edit does
    // not list changes as if they had been made.
    auto note = [&changes](const std::string& what, long long before, long long after) {
        changes.push_back(what + " " + std::to_string(before) + " -> " + std::to_string(after));
    };

    if (verb == "set") {
        const LevelData* row = tables.table->dic_LevelData.Find(static_cast<int>(level.value));
        if (!row) return refuse("--level " + std::to_string(level.value) + " is not in the level table");
        // Without --exp the experience starts again from 0; the old amount is not carried over to
        // the new level.
        const long long newExp = exp.given ? exp.value : 0;
        // If the level's row says 100, values from 0 to 99 pass. A row with 0 sets no upper limit.
        if (row->userExp > 0 && newExp >= row->userExp)
            return refuse("--exp must stay below " + std::to_string(row->userExp) + ", the experience of level " +
                          std::to_string(level.value));
        note("level", base->userLevel, level.value);
        note("exp", base->userExp, newExp);
        base->userLevel = static_cast<int>(level.value);
        base->userExp = static_cast<int>(newExp);
    } else {
        if (gold.given) {
            const long long before = base->curGold;
            // The value is a change and not a new total: -80 with 50 held is refused. The old
            // amount is saved first because the call alters the record.
            if (!base->SetGold(gold.value)) return refuse("gold would fall below zero (" + std::to_string(before) + " held)");
            note("gold", before, base->curGold);
        }
        if (gems.given) {
            const long long before = base->curGem;
            // The range is tested before the cast, which would otherwise turn 4294967297 into 1
            // and grant a single gem.
            if (gems.value < INT32_MIN || gems.value > INT32_MAX || !base->SetGem(static_cast<int>(gems.value)))
                return refuse("gems would fall below zero or out of range (" + std::to_string(before) + " held)");
            note("gems", before, base->curGem);
        }
        if (fuel.given) {
            const long long before = base->curFuel;
            // Same order as for the gems: the range first, then the cast to int.
            if (fuel.value < INT32_MIN || fuel.value > INT32_MAX || !base->SetFuel(static_cast<int>(fuel.value), false))
                return refuse("fuel would fall below zero or out of range (" + std::to_string(before) + " held)");
            note("fuel", before, base->curFuel);
        }
    }

    std::unique_ptr<InvenData> inven;
    std::optional<BackendAdmin::Row> invenRow;
    // The inventory is read when a tank or pieces are asked for. Otherwise `inven` stays null and
    // the write below leaves that record alone.
    if (tank.given || pieceTank >= 0) {
        invenRow = admin.NewestRow(player.inDate, invenTable);
        inven = std::make_unique<InvenData>();
        // A player without an inventory row keeps this newly made record, and it is stored later
        // as a first row.
        if (invenRow) {
            const std::string text = StoredText(*invenRow, problem);
            if (!problem.empty() || !inven->SetInvendata(text, problem)) {
                err << "brasshold admin: the inventory record cannot be read: " << problem << "\n";
                return kEditFailed;
            }
        }
        if (tank.given) {
            InvenTankData* entry = inven->GetInvenData(static_cast<int>(tank.value));
            if (!entry) return refuse("--tank " + std::to_string(tank.value) + " is not a tank of the tank table");
            // Owning the tank already is not an error. It is noted, and the other changes of the
            // same command still go ahead.
            if (entry->isGain) {
                changes.push_back("tank " + std::to_string(tank.value) + " already owned");
            } else {
                inven->GainTank(static_cast<int>(tank.value));
                changes.push_back("tank " + std::to_string(tank.value) + " gained");
            }
        }
        if (pieceTank >= 0) {
            InvenTankData* entry = inven->GetInvenData(static_cast<int>(pieceTank));
            if (!entry) return refuse("--pieces " + std::to_string(pieceTank) + " is not a tank of the tank table");
            // Compares with the room that is left instead of adding first. With a total of
            // 2147483640, 7 more pieces pass and 8 are refused.
            if (pieceCount > INT32_MAX - entry->totalPiece) return refuse("--pieces is too many");
            const int before = entry->remainPiece;
            inven->GainTankPiece(static_cast<int>(pieceTank), static_cast<int>(pieceCount));
            // Reports the remaining pieces, while the limit above is measured on the total.
            note("pieces of tank " + std::to_string(pieceTank), before, entry->remainPiece);
        }
    }

    // Written only once every change is known to be sound.
    if (!(baseRow ? admin.ReplaceText(player.inDate, baseTable, baseRow->inDate, "data", base->ToJson())
                  : admin.InsertText(player.inDate, baseTable, "data", base->ToJson()))) {
        // ReplaceText is given the inDate of the row read earlier, and a false result is reported
        // as a change made in the meantime. The inventory comes after this step, so it has not
        // been written either.
        err << "brasshold admin: the base record changed while it was being edited; nothing was written\n";
        return kEditFailed;
    }
    if (inven && !(invenRow ? admin.ReplaceText(player.inDate, invenTable, invenRow->inDate, "data", inven->ToText())
                            : admin.InsertText(player.inDate, invenTable, "data", inven->ToText()))) {
        err << "brasshold admin: the inventory record could not be written\n";
        return kEditFailed;
    }
    // A player without a nickname is named by the account id, the other name this command accepts.
    out << "Player " << (player.nickname.empty() ? player.customId : "\"" + player.nickname + "\"") << ":\n";
    for (const std::string& c : changes) out << "  " << c << "\n";
    return kEditOk;
}
