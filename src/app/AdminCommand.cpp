/*
 * Turns a parsed command line into one operator action and an exit code. RunAdmin checks the words
 * and options first, then either goes through RunRemote or opens the database on this machine.
 * Both routes meet in Run, which sees a BackendAdmin and does not care which store is behind it;
 * the database check alone bypasses it. Answers go to `out` and complaints to `err`, and a
 * BackendError from either store ends as exit code 1.
 */
#include "app/AdminCommand.h"

#include <filesystem>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/AdminFlags.h"
#include "app/AdminPlayerEdit.h"
#include "app/CommandLine.h"
#include "app/TerminalText.h"
#include "engine/AtomicFile.h"
#include "engine/Paths.h"
#include "backend/BackendAdmin.h"
#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/RemoteAdmin.h"
#include "backend/SecretFile.h"
#include "backend/SqliteStorage.h"

namespace fs = std::filesystem;

namespace {

// AdminFlags and AdminPlayerEdit return the same numbers from definitions of their own, and Run
// passes them on unchanged, so all of them have to agree.
constexpr int kOk = 0, kFailed = 1, kUsage = 2;

// The commands and options here are written out by hand; a change to what RunAdmin accepts has to
// be repeated in this text.
const char* const kUsageText =
    "usage: brasshold admin [--data-dir DIR | --server URL --admin-token-file F] COMMAND\n"
    "  notice add --title T --content C   add a notice (or replace the one titled T)\n"
    "  notice list                        list the notices, newest first\n"
    "  notice remove --title T            remove the notice titled T\n"
    "  flag set NAME VALUE                set a flag the game reads (a notice titled NAME); the\n"
    "                                     value must fit the flag's format (see flag list)\n"
    "  flag get NAME | flag clear NAME    show a flag's value as the game reads it; remove it\n"
    "  flag list                          every flag the game reads and its value\n"
    "  player list                        list the players\n"
    "  player show NICKNAME               show a player's rows per table\n"
    "  player history NICKNAME TABLE      list the kept rows of one table, newest first\n"
    "  player grant NICK [--gold N] [--gems N] [--fuel N] [--pieces TANK:N] [--tank TANK]\n"
    "                                     add to a player's stored records (N may be negative\n"
    "                                     for gold, gems and fuel; no result goes below zero)\n"
    "  player set NICK --level N [--exp N]  set a player's level and experience\n"
    "  db check                           run the database's full integrity check\n"
    "  NICK is the nickname, or the account id of a player without one; --assets DIR names the\n"
    "  data tables the numbers are checked against\n";

// Returns the usage exit code itself, so a check in RunAdmin can print and leave in one statement.
int Usage(std::ostream& err, const std::string& problem) {
    err << "brasshold admin: " << problem << "\n" << kUsageText;
    return kUsage;
}

// A cell wraps its value in a type key: {"S":"abc"} prints as abc and {"N":12} as 12. Anything
// else, such as an "S" that holds no string, is printed as raw JSON so that the operator still
// sees it.
std::string CellText(const nlohmann::json& cell) {
    if (cell.is_object() && cell.contains("S") && cell["S"].is_string()) return cell["S"].get<std::string>();
    if (cell.is_object() && cell.contains("N")) return cell["N"].dump();
    return cell.dump();
}

// An empty field means the player has none: the account id is then left out, while the nickname
// and the last sign-in get a word in their place.
void PrintPlayer(std::ostream& out, const BackendAdmin::Player& p) {
    out << p.inDate << "  " << p.kind;
    if (!p.customId.empty()) out << " id \"" << TerminalText::Escape(p.customId) << "\"";
    out << "  nickname " << (p.nickname.empty() ? "(none)" : "\"" + TerminalText::Escape(p.nickname) + "\"")
        << "  rows " << p.rowCount
        << "  last sign-in " << (p.lastLoginAt.empty() ? "never" : p.lastLoginAt) << "\n";
}

// A table's name is printed when it differs from the row before, so rows of one table have to
// arrive next to each other to share a heading.
void PrintRows(std::ostream& out, const std::vector<BackendAdmin::Row>& rows) {
    if (rows.empty()) out << "  (no rows)\n";
    std::string table;
    for (const auto& row : rows) {
        if (row.table != table) {
            table = row.table;
            out << "  " << table << "\n";
        }
        out << "    " << row.inDate << " (updated " << row.updatedAt << ")\n";
        // Unparsable text gives a discarded value, which is not an object either. Both cases
        // therefore take the damaged branch, and the remaining rows are still printed.
        auto columns = nlohmann::json::parse(row.columns, nullptr, false);
        if (!columns.is_object()) {
            out << "      damaged row: " << TerminalText::Escape(row.columns) << "\n";
            continue;
        }
        for (const auto& [name, cell] : columns.items())
            out << "      " << TerminalText::Escape(name) << " = " << TerminalText::Escape(CellText(cell)) << "\n";
    }
}

// RunAdmin has already limited the verb to list, add and remove and insisted on a title for the
// last two. Whatever is left after the first two branches is therefore a remove.
int Notice(BackendAdmin& admin, const CommandLine& cl, const std::string& verb, std::ostream& out, std::ostream& err) {
    if (verb == "list") {
        auto notices = admin.Notices();
        if (notices.empty()) out << "No notices.\n";
        for (const auto& n : notices)
            out << TerminalText::Escape(n.title) << " = " << TerminalText::Escape(n.content) << "  (" << n.inDate
                << ")\n";
        return kOk;
    }
    std::string title = cl.Get("title");
    if (verb == "add") {
        bool replaced = admin.PutNotice(title, cl.Get("content"));
        out << (replaced ? "Replaced notice " : "Added notice ") << title << "\n";
        return kOk;
    }
    if (!admin.RemoveNotice(title)) {
        err << "brasshold admin: no notice titled " << title << "\n";
        return kFailed;
    }
    out << "Removed notice " << title << "\n";
    return kOk;
}

// Indexes `words` without checking: RunAdmin has made sure that show has three words and history
// four, and list returns before they are used.
int Player(BackendAdmin& admin, const std::string& verb, const std::vector<std::string>& words, std::ostream& out,
           std::ostream& err) {
    if (verb == "list") {
        auto players = admin.Players();
        if (players.empty()) out << "No players.\n";
        for (const auto& p : players) PrintPlayer(out, p);
        return kOk;
    }
    const std::string& nickname = words[2];
    // Show passes an empty table name to Rows, where history passes the one table it was asked
    // for.
    const std::string table = verb == "history" ? words[3] : "";
    auto players = admin.FindByNickname(nickname);
    if (players.empty()) {
        err << "brasshold admin: no player with nickname \"" << nickname << "\"\n";
        return kFailed;
    }
    // The lookup can return several players, and each is printed with its own rows.
    for (const auto& p : players) {
        PrintPlayer(out, p);
        PrintRows(out, admin.Rows(p.inDate, table));
    }
    return kOk;
}

int Run(BackendAdmin& admin, const CommandLine& cl, const std::string& noun, const std::string& verb,
        const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // Has to come before the last line, because Player takes any verb other than list for a lookup
    // and would merely show the player.
    if (noun == "player" && (verb == "grant" || verb == "set")) return AdminPlayerEdit::Run(admin, verb, words[2], cl, out, err);
    if (noun == "flag") return AdminFlags::Run(admin, words, out, err);
    return noun == "notice" ? Notice(admin, cl, verb, out, err) : Player(admin, verb, words, out, err);
}

// The same commands through a server's admin API.
int RunRemote(const CommandLine& cl, const std::string& noun, const std::string& verb,
              const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // Refused before the token file is read or the server is contacted.
    if (noun == "player" && (verb == "grant" || verb == "set")) {
        err << "brasshold admin: player " << verb << " edits this machine's database only, not a server's\n";
        return kFailed;
    }
    std::string token;
    try {
        // Read in a try block of its own, so that a token file problem is reported as such and not
        // as an answer from the server.
        token = SecretFile::Read(cl.Get("admin-token-file"));
    } catch (const std::exception& e) {
        err << "brasshold admin: the admin token: " << e.what() << "\n";
        return kFailed;
    }
    try {
        RemoteAdmin admin(cl.Get("server"), token);
        // Inside the try block, since a BackendError can come from the command as well as from
        // setting up the connection.
        return Run(admin, cl, noun, verb, words, out, err);
    } catch (const BackendError& e) {
        err << "brasshold admin: " << e.what() << " (status " << e.StatusCode() << ")\n";
        return kFailed;
    }
}

// A check that finds problems and a check that is stopped by an error end in the same report and
// the same exit code.
int CheckDatabase(BackendDatabase& db, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    try {
        problems = db.IntegrityProblems();
    } catch (const BackendError& e) {
        // Damage bad enough to stop the check itself.
        problems.push_back(e.what());
    }
    if (problems.empty()) {
        out << "The back-end database " << db.File().string() << " passed its integrity check.\n";
        return kOk;
    }
    err << "brasshold admin: the back-end database " << db.File().string() << " is damaged:\n";
    for (const std::string& p : problems) err << "  " << p << "\n";
    return kFailed;
}

}  // namespace

// These are all options with a value over all admin commands, needed before the command is known.
// RunAdmin later narrows them down per command, so a new option has to be added in both places.
std::vector<std::string> AdminValuedOptions() {
    std::vector<std::string> valued = {"data-dir", "title", "content", "assets", "server", "admin-token-file"};
    for (const std::string& o : AdminPlayerEdit::ValuedOptions()) valued.push_back(o);
    return valued;
}

int RunAdmin(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    const auto& words = cl.positional;
    if (words.empty()) return Usage(err, "no command given");
    const std::string& noun = words[0];
    // Stays empty when the noun stands alone. `notice` by itself then matches nothing in `known`
    // and is reported as an unknown command.
    const std::string verb = words.size() > 1 ? words[1] : "";
    const bool edit = noun == "player" && (verb == "grant" || verb == "set");
    // The count includes the noun and the verb. An unquoted nickname of two words makes four and
    // is refused with the hint about quoting.
    if (noun == "player" && (verb == "show" || edit) && words.size() != 3)
        return Usage(err, "player " + verb + " needs one NICKNAME (quote a nickname with spaces)");
    if (noun == "player" && verb == "history" && words.size() != 4)
        return Usage(err, "player history needs a NICKNAME and a TABLE");
    // A refused flag value exits 2 before anything is opened, naming the format it expected.
    if (noun == "flag")
        if (std::string problem = AdminFlags::Problem(words); !problem.empty()) {
            err << "brasshold admin: " << problem << "\n";
            return kUsage;
        }
    // Show, history, the edits and the flag commands have no word count here because the checks
    // above have already settled it.
    bool known = (noun == "notice" && (verb == "add" || verb == "list" || verb == "remove") && words.size() == 2) ||
                 (noun == "player" && verb == "list" && words.size() == 2) ||
                 (noun == "player" && (verb == "show" || verb == "history")) || edit ||
                 (noun == "db" && verb == "check" && words.size() == 2) || noun == "flag";
    if (!known) {
        std::string given;
        // Joins the words with single spaces, so the message shows `notice drop` as it was typed.
        for (const auto& w : words) given += (given.empty() ? "" : " ") + w;
        return Usage(err, "unknown command \"" + given + "\"");
    }
    // The options common to all commands come first; the others are added just for the command
    // that uses them, so the check below can tell a misplaced option.
    std::vector<std::string> allowed = {"data-dir", "assets", "server", "admin-token-file"};
    if (noun == "notice" && verb == "add") allowed.insert(allowed.end(), {"title", "content"});
    if (noun == "notice" && verb == "remove") allowed.push_back("title");
    if (edit)
        for (const std::string& o : AdminPlayerEdit::ValuedOptions()) allowed.push_back(o);
    if (std::string problem = cl.Problem(allowed, words.size()); !problem.empty()) return Usage(err, problem);
    // The title identifies the notice, so an empty one is refused as well.
    if (noun == "notice" && verb != "list" && cl.Get("title").empty())
        return Usage(err, "notice " + verb + " needs --title T");
    // Tests for presence and not for text, so a notice may be given an empty content on purpose.
    if (noun == "notice" && verb == "add" && !cl.Has("content")) return Usage(err, "notice add needs --content C");
    // The two differ when exactly one of them is given.
    if (cl.Has("server") != cl.Has("admin-token-file"))
        return Usage(err, "--server URL and --admin-token-file F go together");
    if (cl.Has("server") && cl.Has("data-dir")) return Usage(err, "--server and --data-dir exclude each other");
    if (cl.Has("server") && noun == "db") return Usage(err, "db check runs on this machine's database only");
    // Leaves before a data folder is chosen, so a remote command does not touch the local
    // database.
    if (cl.Has("server")) return RunRemote(cl, noun, verb, words, out, err);

    fs::path dataDir = cl.Has("data-dir") ? fs::path(cl.Get("data-dir")) : engine::Paths::DefaultDataDir();
    fs::path file = BackendDatabase::FileIn(dataDir);
    // Only a new notice may create the database; an edit needs the players that are in it.
    const bool creates = (noun == "notice" && verb == "add") || (noun == "flag" && verb == "set");
    try {
        BackendDatabase::Options options;
        // Allows two seconds for a database that another process holds locked, such as a running
        // game, before giving up.
        options.busyTimeoutMs = 2000;
        options.create = creates;
        if (creates) {
            std::string problem;
            // The folder has to exist before a database file can be created in it. The other
            // commands look for the file instead, which gives a clear message when there is none.
            if (!engine::AtomicFile::EnsureFolder(dataDir, problem)) {
                err << "brasshold admin: " << problem << "\n";
                return kFailed;
            }
        } else if (!fs::exists(file)) {
            err << "brasshold admin: no back-end database at " << file.string() << "\n";
            return kFailed;
        }
        // The integrity check is a method of the database and not of BackendAdmin, so this command
        // opens the database directly and skips the storage layer.
        if (noun == "db") {
            BackendDatabase db(file, options);
            return CheckDatabase(db, out, err);
        }
        SqliteStorage admin(file, options, BackendStorageOptions{});
        return Run(admin, cl, noun, verb, words, out, err);
    } catch (const BackendError& e) {
        // Covers opening the database as well as the command that runs on it.
        err << "brasshold admin: " << e.what() << " (status " << e.StatusCode() << ")\n";
        return kFailed;
    }
}
