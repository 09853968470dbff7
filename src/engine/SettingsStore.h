#pragma once
// Typed key-value settings of the device (sound, graphics, language, first-visit flags), kept in
// one JSON file of the user data folder. Every change is written through at once, atomically, so a
// crash never loses more than the change in flight and never leaves a half-written file.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/StoreFile.h"

namespace engine {

class SettingsStore {
public:
    struct Options {
        const char* label = "settings";  // prefix of reports
        unsigned mode = 0600;             // permission bits of the file: the data folder is the owner's
        bool privateOnly = false;         // refuse a file another user owns or may read
    };

    // Reads the file if it exists. A damaged file is moved aside to "<file>.corrupt", reported
    // (LastError) and the store starts empty; an unreadable or refused file is left alone and
    // changes stay in memory. Nothing is thrown. Reports name keys, never values.
    explicit SettingsStore(std::filesystem::path file) : SettingsStore(std::move(file), Options{}) {}
    SettingsStore(std::filesystem::path file, Options options);

    bool Has(std::string_view key) const;
    // The stored value, or `def` when the key is absent or holds another type.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view def = {}) const;

    // Each returns true once the change is on disk. A refused value (a non-finite float, text that
    // is not UTF-8) changes nothing; a failed write keeps the value in memory for Save() to retry.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool Delete(std::string_view key);
    bool DeleteAll();
    // Writes again what a failed write left only in memory; true when everything is on disk.
    bool Save();

    // The file was unreadable or refused at start-up and is left as it was.
    bool Protected() const { return file_.Protected(); }
    const std::filesystem::path& File() const { return file_.Path(); }
    // The last problem met (damaged or unreadable file, failed write, refused value); empty when none.
    const std::string& LastError() const { return file_.LastError(); }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    bool Put(std::string_view key, Value value);
    bool Write();

    StoreFile file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
