#pragma once
// Addresses, ids and keys of the outside services. They live in config.json in the data folder;
// a key the file leaves out keeps its documented default, so a fresh install needs no file at all.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class GameConfig {
public:
    struct Entry {
        std::string_view key;
        std::string_view fallback;
        std::string_view meaning;
        bool secret = false;  // never printed or logged, only whether it is set
    };

    // Every key the game reads, with its default and what it is for.
    static const std::vector<Entry>& Entries();

    // Reads the file (a JSON object of text values). A missing file is fine; a damaged one, an
    // unknown key or a value that is not text is reported in Problems() and the defaults hold.
    // Earlier loads and Set() values are forgotten.
    static void Load(const std::filesystem::path& file);
    static std::string FileName() { return "config.json"; }

    // The configured value, else the documented default; empty for a key that is not documented.
    static std::string Get(std::string_view key);
    // Where Get's value comes from: the file, a Set() call, or the default.
    static std::string Source(std::string_view key);
    // For tests and command-line overrides; lasts until the next Load() or Reset().
    static void Set(std::string_view key, std::string value);
    static void Reset();

    static const std::vector<std::string>& Problems();
};
