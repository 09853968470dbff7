/*
 * Keeps the settings in one process-wide store and answers lookups from it, falling back to a
 * fixed table of documented keys. Load empties the store, then copies in the text values of a JSON
 * file whose keys appear in that table; what it rejects becomes a line in the problem list instead
 * of an exception. Set writes to the same store, so whichever of Load and Set ran last decides.
 * Get and Source look in the store first and in the table second, which keeps a value and its
 * stated origin in step.
 */
#include "core/GameConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A key is in both maps or in neither: Load and Set write the pair together and Reset clears both.
// std::less<> lets find() take a string_view without building a string.
struct Held {
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::string, std::less<>> sources;
    std::vector<std::string> problems;
};

// Built on the first call, so it is ready even for code that runs during static initialisation. It
// takes no lock.
Held& State() {
    static Held held;
    return held;
}

// The pointer stays good for the whole run, because the table is a static that is not changed
// after it is built.
const GameConfig::Entry* Find(std::string_view key) {
    const auto& entries = GameConfig::Entries();
    auto it = std::find_if(entries.begin(), entries.end(), [key](const GameConfig::Entry& e) { return e.key == key; });
    return it == entries.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<GameConfig::Entry>& GameConfig::Entries() {
    // Keep docs/configuration.md in step with this table.
    static const std::vector<Entry> entries = {
        {"ranking_uuid", "4f1c2a9e-7b3d-4e8a-9c61-2d5b8f0e7a13",
         "id of the event ranking on the back-end service"},
        {"quillbay_host", "https://quillbay.example",
         "secure web address of the Quillbay web-novel platform (link page, account data, clear reports)"},
        {"web_server_url", "https://web.brasshold.example",
         "base address of the game's web server; requests go to <base>/<name>"},
        {"web_test_url", "http://127.0.0.1:8089/test", "developer test address of the game's web server"},
        {"web_user_key", "test", "placeholder user key of the web server's login request"},
        {"web_secret", "", "cipher secret shared with the game's web server (empty: the login is not sent)", true},
        {"store_page_android", "https://play.google.com/store/apps/details?id=com.quillbay.brasshold",
         "the game's Google Play page, opened when an update is needed (also on the desktop)"},
        {"store_page_ios", "",
         "the game's App Store page, opened when an update is needed on iOS (its id comes with the listing)"},
        {"signin_route", "custom",
         "how the game signs in: custom (id and password, or guest) or federation (the platform's account)"},
    };
    return entries;
}

void GameConfig::Load(const std::filesystem::path& file) {
    // Clearing comes before the early returns below, so a missing or damaged file leaves the
    // defaults and not the values of an earlier load.
    Reset();
    Held& held = State();
    std::error_code ec;
    // With the error code, exists() does not throw; a path that cannot be checked counts as a
    // missing file and adds no problem.
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Catches a file that exists but could not be opened. An empty file passes here and is
    // reported by the parse step.
    if (!in && !in.eof()) {
        held.problems.push_back(file.string() + ": cannot be read; the defaults hold");
        return;
    }
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        held.problems.push_back(file.string() + ": not a JSON object of settings; the defaults hold");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (!Find(key)) {
            held.problems.push_back(file.string() + ": unknown setting \"" + key + "\" (ignored)");
        } else if (!value.is_string()) {
            held.problems.push_back(file.string() + ": setting \"" + key + "\" must be text in double quotes (ignored)");
        } else {
            // An empty text is stored too, and Get then returns it in place of the default.
            held.values[key] = value.get<std::string>();
            held.sources[key] = file.string();
        }
    }
}

std::string GameConfig::Get(std::string_view key) {
    const Held& held = State();
    // With signin_route set to "federation" in the file, Get returns that and Source the file's
    // path; without it they return "custom" and "default".
    if (auto it = held.values.find(key); it != held.values.end()) return it->second;
    const Entry* entry = Find(key);
    return entry ? std::string(entry->fallback) : std::string();
}

std::string GameConfig::Source(std::string_view key) {
    const Held& held = State();
    if (auto it = held.sources.find(key); it != held.sources.end()) return it->second;
    return Find(key) ? "default" : "not a setting";
}

// The key is not checked against Entries(), and a second call for the same key replaces the first
// value.
void GameConfig::Set(std::string_view key, std::string value) {
    Held& held = State();
    held.values[std::string(key)] = std::move(value);
    held.sources[std::string(key)] = "set by the program";
}

void GameConfig::Reset() {
    Held& held = State();
    held.values.clear();
    held.sources.clear();
    held.problems.clear();
}

const std::vector<std::string>& GameConfig::Problems() { return State().problems; }
