/*
 * Puts a protected state and error reporting around AtomicFile. Once a read is refused or a
 * damaged file cannot be moved aside, every later Commit() fails without writing. The owner calls
 * Read(), then Damaged() if the text is unusable, before its first Commit(). The last message
 * stays after a later success.
 */
#include "engine/StoreFile.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"

namespace engine {

StoreFile::StoreFile(std::filesystem::path file, std::string label, unsigned mode, bool privateOnly)
    : file_(std::move(file)), label_(std::move(label)), mode_(mode), privateOnly_(privateOnly) {}

void StoreFile::Report(std::string message) {
    error_ = std::move(message);
    std::cerr << label_ << ": " << error_ << '\n';
}

std::optional<std::string> StoreFile::Read() {
    std::string error;
    std::optional<std::string> text = AtomicFile::Read(file_, privateOnly_, error);
    // No text and no error means there is no file yet, so Commit() stays free to create one.
    if (!text && !error.empty()) {
        // Unreadable or untrusted but perhaps intact: never replace it behind the player's back.
        protected_ = true;
        Report(error + "; it is left as it is and changes stay in memory");
    }
    return text;
}

void StoreFile::Damaged(const std::string& problem) {
    std::string moveError;
    // A successful move frees the path, so protected_ stays unset and the next Commit() writes a
    // new file.
    if (auto aside = AtomicFile::MoveAside(file_, moveError)) {
        Report(file_.string() + " is damaged (" + problem + "); kept as " + aside->string() + ", starting empty");
    } else {
        protected_ = true;
        Report(file_.string() + " is damaged (" + problem + ") and could not be moved aside (" + moveError +
               "); changes stay in memory");
    }
}

bool StoreFile::Commit(std::string_view text) {
    if (protected_) {
        Report(file_.string() + " is left as it was found; the change is kept in memory only");
        return false;
    }
    std::string error;
    if (!AtomicFile::Write(file_, text, mode_, error)) {
        Report(error);
        return false;
    }
    return true;
}

bool StoreFile::IsStorableText(std::string_view text) {
    // dump() throws type_error on invalid UTF-8 by default, so serialising the text is itself the
    // test.
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace engine
