#pragma once
// Secrets (saved logins, session tokens) in their own file that only its owner may read (0600, in
// a 0700 folder when the store creates it). A file another user owns or may read is refused, not
// trusted, and not written over. Values never appear in logs or error texts.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/SettingsStore.h"

namespace engine {

class CredentialStore {
public:
    // A damaged file is moved aside to "<file>.corrupt" and the store starts empty; a refused one
    // leaves the store empty with changes kept in memory only (Refused, LastError).
    explicit CredentialStore(std::filesystem::path file)
        : store_(std::move(file), SettingsStore::Options{"credentials", 0600, true}) {}

    bool Has(std::string_view key) const { return store_.Has(key); }
    std::string GetString(std::string_view key, std::string_view def = {}) const { return store_.GetString(key, def); }
    // Written through at once; true once the change is on disk.
    bool SetString(std::string_view key, std::string_view value) { return store_.SetString(key, value); }
    bool Delete(std::string_view key) { return store_.Delete(key); }
    bool DeleteAll() { return store_.DeleteAll(); }
    bool Save() { return store_.Save(); }

    bool Refused() const { return store_.Protected(); }
    const std::filesystem::path& File() const { return store_.File(); }
    const std::string& LastError() const { return store_.LastError(); }

private:
    SettingsStore store_;
};

}  // namespace engine
