#pragma once
// Small files of the user data folder that must never be left half written: every write goes to a
// temporary file beside the target, is flushed to disk and then renamed over it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Writes `bytes` to `file` through a new "<file>.tmp-XXXXXX" (write, fsync, rename, fsync of
    // the folder). Such files older than a minute, left by an interrupted write, are removed first.
    // The file gets `mode`; a missing folder is created with 0700. On failure the old file is
    // untouched, `error` says why and false is returned.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, unsigned mode, std::string& error);

    // Reads the whole file; nothing when it does not exist (error stays empty) or cannot be read
    // (error says why). With `privateOnly` the file must be a regular file of the current user that
    // nobody else may read or write; otherwise it is refused.
    static std::optional<std::string> Read(const std::filesystem::path& file, bool privateOnly, std::string& error);

    // Renames a damaged file to "<file>.corrupt" (or ".corrupt.N" when that exists) so a later
    // write cannot destroy it; returns the new name, or nothing when the rename failed.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

    // Creates every missing folder of `dir` with mode 0700.
    static bool EnsureFolder(const std::filesystem::path& dir, std::string& error);
};

}  // namespace engine
