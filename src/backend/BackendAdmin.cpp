#include "backend/BackendAdmin.h"

#include <map>

#include <nlohmann/json.hpp>

#include "backend/BackendDatabase.h"

std::vector<NoticeStore::Notice> BackendAdmin::Notices() {
    return notices_.List(0);
}

bool BackendAdmin::PutNotice(const std::string& title, const std::string& content) {
    BackendDatabase::WriteTransaction tx(db_);
    bool replaced = notices_.Put(title, content);
    tx.Commit();
    return replaced;
}

bool BackendAdmin::RemoveNotice(const std::string& title) {
    BackendDatabase::WriteTransaction tx(db_);
    bool removed = notices_.Remove(title);
    tx.Commit();
    return removed;
}

std::vector<BackendAdmin::Player> BackendAdmin::Players() {
    std::map<std::int64_t, std::string> nicknames;
    {
        SqliteStatement rows = db_.Prepare(
            "SELECT player_id, columns FROM game_rows WHERE table_name = 'nickname' ORDER BY player_id, in_date DESC");
        while (rows.Step()) {
            std::int64_t player = rows.Int(0);
            if (nicknames.count(player)) continue;
            auto columns = nlohmann::json::parse(rows.Text(1), nullptr, false);
            if (columns.is_object() && columns.contains("nickname") && columns["nickname"].is_object() &&
                columns["nickname"].contains("S") && columns["nickname"]["S"].is_string())
                nicknames[player] = columns["nickname"]["S"].get<std::string>();
        }
    }
    std::vector<Player> players;
    SqliteStatement rows = db_.Prepare(
        "SELECT p.id, p.in_date, p.kind, p.custom_id, p.created_at, p.last_login_at, "
        "(SELECT COUNT(*) FROM game_rows g WHERE g.player_id = p.id) FROM players p ORDER BY p.in_date");
    while (rows.Step()) {
        Player p;
        p.id = rows.Int(0);
        p.inDate = rows.Text(1);
        p.kind = rows.Text(2);
        p.customId = rows.Text(3);
        p.createdAt = rows.Text(4);
        p.lastLoginAt = rows.Text(5);
        p.rowCount = rows.Int(6);
        if (auto it = nicknames.find(p.id); it != nicknames.end()) p.nickname = it->second;
        players.push_back(std::move(p));
    }
    return players;
}

std::vector<BackendAdmin::Player> BackendAdmin::FindByNickname(const std::string& nickname) {
    std::vector<Player> found;
    for (auto& p : Players())
        if (p.nickname == nickname) found.push_back(std::move(p));
    return found;
}

std::vector<BackendAdmin::Row> BackendAdmin::Rows(std::int64_t player) {
    std::vector<Row> out;
    SqliteStatement rows = db_.Prepare(
        "SELECT table_name, in_date, updated_at, columns FROM game_rows WHERE player_id = ?1 "
        "ORDER BY table_name, in_date DESC");
    rows.Bind(1, player);
    while (rows.Step()) out.push_back({rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3)});
    return out;
}

std::optional<BackendAdmin::Row> BackendAdmin::NewestRow(std::int64_t player, const std::string& table) {
    SqliteStatement rows = db_.Prepare(
        "SELECT table_name, in_date, updated_at, columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 "
        "ORDER BY in_date DESC LIMIT 1");
    rows.Bind(1, player).Bind(2, table);
    if (!rows.Step()) return std::nullopt;
    return Row{rows.Text(0), rows.Text(1), rows.Text(2), rows.Text(3)};
}

bool BackendAdmin::ReplaceText(std::int64_t player, const std::string& table, const std::string& inDate,
                               const std::string& column, const std::string& text) {
    BackendDatabase::WriteTransaction tx(db_);
    SqliteStatement find = db_.Prepare(
        "SELECT id, columns FROM game_rows WHERE player_id = ?1 AND table_name = ?2 AND in_date = ?3");
    find.Bind(1, player).Bind(2, table).Bind(3, inDate);
    if (!find.Step()) return false;
    const std::int64_t id = find.Int(0);
    nlohmann::json columns = nlohmann::json::parse(find.Text(1), nullptr, false);
    if (!columns.is_object()) columns = nlohmann::json::object();
    columns[column] = {{"S", text}};
    db_.Prepare("UPDATE game_rows SET columns = ?1, updated_at = ?2 WHERE id = ?3")
        .Bind(1, columns.dump())
        .Bind(2, clock_.NowText())
        .Bind(3, id)
        .Run();
    tx.Commit();
    return true;
}

bool BackendAdmin::InsertText(std::int64_t player, const std::string& table, const std::string& column,
                              const std::string& text) {
    BackendDatabase::WriteTransaction tx(db_);
    const std::string inDate = clock_.Issue(db_);
    nlohmann::json columns = {{column, {{"S", text}}}};
    db_.Prepare("INSERT INTO game_rows(player_id, table_name, in_date, updated_at, columns) VALUES(?1, ?2, ?3, ?3, ?4)")
        .Bind(1, player)
        .Bind(2, table)
        .Bind(3, inDate)
        .Bind(4, columns.dump())
        .Run();
    tx.Commit();
    return true;
}
