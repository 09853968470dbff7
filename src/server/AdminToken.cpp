#include "server/AdminToken.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <openssl/crypto.h>

#include "backend/SessionToken.h"

std::string_view AdminToken::Trimmed(std::string_view text) {
    text = text.substr(0, text.find_first_of("\r\n"));
    const char* space = " \t";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

AdminToken AdminToken::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the admin token file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::string_view token = Trimmed(all);
    if (token.size() < kMinLength)
        throw std::runtime_error("the admin token in " + file.string() + " must be at least " +
                                 std::to_string(kMinLength) + " characters");
    AdminToken t;
    t.hash_ = SessionToken::Hash(token);
    return t;
}

bool AdminToken::Matches(std::string_view presented) const {
    if (!Enabled() || presented.empty()) return false;
    std::vector<unsigned char> given = SessionToken::Hash(presented);
    return given.size() == hash_.size() && CRYPTO_memcmp(given.data(), hash_.data(), hash_.size()) == 0;
}
