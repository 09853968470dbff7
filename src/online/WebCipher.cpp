/*
 * Enciphers and deciphers text for the web server. Encrypt runs the cipher and then encodes to
 * Base64; Decrypt reverses this, checking the Base64 and the block length before OpenSSL sees the
 * bytes. Failures come back as an empty optional, never as partial text.
 */
#include "online/WebCipher.h"

#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Run(const std::array<unsigned char, 16>& key, std::string_view input, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // One spare block leaves room for the padding: 20 bytes encipher to 32, and 16 bytes also to
    // 32, because a full block of padding is added.
    std::vector<unsigned char> out(input.size() + EVP_MAX_BLOCK_LENGTH);
    int written = 0, last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // Writes the last block after what the update wrote, so the true length is the sum of both
    // counts.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) return std::nullopt;  // bad padding
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(written + last));
}

}  // namespace

WebCipher::WebCipher(std::string_view secret) {
    for (std::size_t i = 0; i < key_.size() && i < secret.size(); ++i) key_[i] = static_cast<unsigned char>(secret[i]);
}

// OPENSSL_cleanse is used because a plain memset on a dying object may be optimised away.
WebCipher::~WebCipher() { OPENSSL_cleanse(key_.data(), key_.size()); }

std::optional<std::string> WebCipher::Encrypt(std::string_view text) const {
    auto bytes = Run(key_, text, true);
    if (!bytes) return std::nullopt;
    return Base64Encode(*bytes);
}

std::optional<std::string> WebCipher::Decrypt(std::string_view base64) const {
    auto bytes = Base64Decode(base64);
    if (!bytes || bytes->empty() || bytes->size() % 16 != 0) return std::nullopt;
    return Run(key_, *bytes, false);
}

std::string WebCipher::Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the terminator
    // EVP_EncodeBlock writes. Five bytes need 9; the call returns 8, and the resize drops the
    // terminator.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> WebCipher::Base64Decode(std::string_view text) {
    std::string clean;
    for (char c : text) {
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                              c == '/' || c == '=';
        if (alphabet) clean += c;
        else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return std::nullopt;
    }
    if (clean.size() % 4 != 0) return std::nullopt;
    // For "QQ==" the last other character is at 1, so pad is 4 - 1 - 1 = 2. For "====" nothing is
    // found, the unsigned sum wraps round to 4, and the next test refuses it.
    const std::size_t pad = clean.size() - clean.find_last_not_of('=') - 1;
    if (clean.empty() || pad > 2 || clean.find('=') < clean.size() - pad) return std::nullopt;
    std::string out(clean.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // "QQ==" decodes to 3 bytes, of which 1 remains.
    out.resize(static_cast<std::size_t>(n) - pad);  // DecodeBlock counts the padding as zero bytes
    return out;
}
