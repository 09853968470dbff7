#pragma once
// The file behind a settings or credential store: reads it once, moves a damaged one aside,
// writes every change through atomically and remembers the last problem for the owner to show.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreFile {
public:
    // `label` prefixes reports ("settings"); `mode` is the file's permission bits; `privateOnly`
    // refuses a file that another user owns or may read.
    StoreFile(std::filesystem::path file, std::string label, unsigned mode, bool privateOnly);

    // The stored text, or nothing when there is no file or it was refused (then reported, and the
    // file is protected from being written over).
    std::optional<std::string> Read();
    // The text just read is unusable: keep it as "<file>.corrupt" and start empty.
    void Damaged(const std::string& problem);
    // Writes `text` unless the file is protected; false (and reported) when it did not reach disk.
    bool Commit(std::string_view text);
    void Report(std::string message);

    bool Protected() const { return protected_; }
    const std::filesystem::path& Path() const { return file_; }
    const std::string& LastError() const { return error_; }

    // Whether the text can be stored in a JSON file as it is (valid UTF-8).
    static bool IsStorableText(std::string_view text);

private:
    std::filesystem::path file_;
    std::string label_;
    unsigned mode_;
    bool privateOnly_;
    bool protected_ = false;
    std::string error_;
};

}  // namespace engine
