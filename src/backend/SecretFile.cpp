/*
 * Reads a whole file into memory, then keeps only its trimmed first line and refuses a result with
 * nothing in it.
 */
#include "backend/SecretFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string_view SecretFile::Trimmed(std::string_view text) {
    // Without a line break, npos keeps the whole text. An empty first line gives an empty result
    // even when later lines hold text.
    text = text.substr(0, text.find_first_of("\r\n"));
    const char* space = " \t";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string SecretFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::string secret(Trimmed(all));
    if (secret.empty()) throw std::runtime_error(file.string() + " is empty");
    return secret;
}
