// The settings and credential files as found on disk: a damaged file is moved aside and reported,
// never trusted half read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/CredentialStore.h"
#include "engine/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once per process, on the first input, and reused after that. mkdtemp writes the chosen
    // name over the X characters, so it needs a buffer it may change.
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brasshold-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    for (const char* name : {"settings.json", "credentials.json"}) {
        std::error_code ec;
        // Files left by the previous input or the previous store are removed first, so each store
        // finds nothing but the file written next.
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove(entry, ec);
        const std::filesystem::path file = dir / name;
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before a store opens it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     ec);
        if (std::string(name) == "settings.json") {
            engine::SettingsStore settings(file);
            settings.GetInt("BGM_Mute");
            settings.GetString("LanguageKey");
            // Writing after the reads also exercises saving from a store that began with a damaged
            // file.
            settings.SetFloat("BMG_Volume", 0.5f);
        } else {
            engine::CredentialStore credentials(file);
            credentials.GetString("LOCAL_ACCOUNT_ID");
            credentials.SetString("LOCAL_ACCOUNT_PW", "pw");
        }
    }
    return 0;
}
