/*
 * Keeps text entries in a map backed by a versioned JSON document. The constructor loads the file
 * whole or not at all, handing the reason to Damaged when a check fails. Each change is made in
 * the map first, then the entire map is written out through Commit, and dirty_ marks changes that
 * have not reached the file yet.
 */
#include "engine/CredentialStore.h"

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {
constexpr int kFormat = 1;
}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : file_(std::move(file), "credentials", 0600, true) {
    Load();
}

void CredentialStore::Load() {
    std::optional<std::string> text = file_.Read();
    if (!text) return;
    // Parser messages quote the bytes they stop at, which may be part of a secret: reports carry
    // positions and shapes only.
    std::string problem;
    // Filled aside and moved into values_ only after every entry has passed, so one bad entry
    // cannot leave the store half loaded.
    std::map<std::string, std::string, std::less<>> loaded;
    try {
        json doc = json::parse(*text);
        auto version = doc.is_object() ? doc.find("version") : doc.end();
        auto strings = doc.is_object() ? doc.find("strings") : doc.end();
        // Both members may be absent: {} loads as an empty store, while a version of 2 or "1" is
        // refused.
        if (!doc.is_object())
            problem = "the top level is not an object";
        else if (version != doc.end() && (!version->is_number_integer() || version->get<long long>() != kFormat))
            problem = "unknown format version";
        else if (strings != doc.end() && !strings->is_object())
            problem = "\"strings\" is not an object";
        else if (strings != doc.end())
            for (auto& [key, value] : strings->items()) {
                if (!value.is_string()) {
                    problem = "entry \"" + key + "\" is not text";
                    break;
                }
                loaded.emplace(key, value.get<std::string>());
            }
    } catch (const json::parse_error& e) {
        problem = "not valid JSON near byte " + std::to_string(e.byte);
    }
    if (!problem.empty()) {
        file_.Damaged(problem);
        return;
    }
    values_ = std::move(loaded);
}

bool CredentialStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string CredentialStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(def) : it->second;
}

bool CredentialStore::SetString(std::string_view key, std::string_view value) {
    if (!StoreFile::IsStorableText(key) || !StoreFile::IsStorableText(value)) {
        file_.Report("refused an entry that is not UTF-8 text");
        return false;
    }
    if (auto it = values_.find(key); it != values_.end())
        it->second.assign(value);
    else
        values_.emplace(std::string(key), std::string(value));
    // Set before writing, so that after a failed Commit the new value stays in memory and a later
    // Save tries again.
    dirty_ = true;
    return Write();
}

bool CredentialStore::Delete(std::string_view key) {
    auto it = values_.find(key);
    // Nothing to erase, but an earlier change still waiting gets another try at being written.
    if (it == values_.end()) return Save();
    values_.erase(it);
    dirty_ = true;
    return Write();
}

bool CredentialStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
    return Write();
}

// With nothing waiting, no write happens and the answer rests on Protected alone.
bool CredentialStore::Save() { return dirty_ ? Write() : !file_.Protected(); }

bool CredentialStore::Write() {
    json strings = json::object();
    for (auto& [key, value] : values_) strings[key] = value;
    json doc = {{"version", kFormat}, {"strings", strings}};
    if (!file_.Commit(doc.dump(2) + "\n")) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine
