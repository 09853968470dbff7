#pragma once
// Secrets (saved logins, session tokens) in their own file that only its owner may read (0600, in
// a 0700 folder when the store creates it). A file others can read is refused, not trusted.
// Values never appear in logs or error texts.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/StoreFile.h"

namespace engine {

class CredentialStore {
public:
    // Reads the file if it exists. A file with loose permissions or another owner is refused: the
    // store stays empty and will not write over it until it is fixed or removed (LastError says so).
    // A damaged file is moved aside to "<file>.corrupt" and the store starts empty.
    explicit CredentialStore(std::filesystem::path file);

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;
    // Written through at once; true once the change is on disk. A refused file keeps changes in
    // memory only (false).
    bool SetString(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    bool DeleteAll();
    bool Save();

    // The file was refused or unreadable, and is left alone.
    bool Refused() const { return file_.Protected(); }
    const std::filesystem::path& File() const { return file_.Path(); }
    const std::string& LastError() const { return file_.LastError(); }

private:
    void Load();
    bool Write();

    StoreFile file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
