#pragma once
// The cipher the game's web server speaks: AES-128 in CBC mode with PKCS7 padding, the secret's
// first 16 bytes (zero-padded when shorter) as the key and also as the initialisation vector, the
// enciphered bytes in Base64. A fixed IV makes equal texts encipher alike; the server expects it,
// so the scheme stays for that server only.
#include <array>
#include <optional>
#include <string>
#include <string_view>

class WebCipher {
public:
    explicit WebCipher(std::string_view secret);
    ~WebCipher();
    WebCipher(const WebCipher&) = delete;
    WebCipher& operator=(const WebCipher&) = delete;

    // UTF-8 text -> Base64 of the enciphered bytes; none when OpenSSL fails.
    std::optional<std::string> Encrypt(std::string_view text) const;
    // Base64 -> deciphered text; none for bad Base64, a wrong length or bad padding.
    std::optional<std::string> Decrypt(std::string_view base64) const;

    static std::string Base64Encode(std::string_view bytes);
    // Strict: only the Base64 alphabet, whitespace and "=" padding.
    static std::optional<std::string> Base64Decode(std::string_view text);

private:
    std::array<unsigned char, 16> key_{};
};
