/*
 * Checks the AES-128-CBC and Base64 wrapping of web answers in both directions, first against
 * texts made outside the program, then by round trips. The last test goes one level up and feeds
 * sealed answers to WebController's login reader, which must turn down whatever fails at a step
 * between Base64 and the typed JSON members.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/GameConfig.h"
#include "online/WebCipher.h"
#include "online/WebController.h"

namespace {

constexpr const char* kCipherSecret = "0123456789abcdefXYZ";  // only "0123456789abcdef" is used

TEST(WebCipherTest, ReadsWhatTheServerSends) {
    // Enciphered with `openssl enc -aes-128-cbc`, the secret's first 16 bytes as key and IV.
    const std::string sealed =
        "g0Gx23EDN0SPzwQv2sR94sBJth9TXqjX1ICDsiWzyiE4I1Z/BuEqSDiwIp2sT0LApKkwG3jKV85D3tFg1juIOhjO4YCsktJSpaSwgrmVSkg=";
    auto plain = WebCipher(kCipherSecret).Decrypt(sealed);
    ASSERT_TRUE(plain);
    EXPECT_EQ(*plain, R"({"result":100,"user_key":"test","msg":"hi","update_url":"","popup_url":""})");
    // Key and IV both come from the secret, so equal text gives equal output and the sealed
    // strings can be compared directly.
    EXPECT_EQ(WebCipher(kCipherSecret).Encrypt(*plain).value_or(""), sealed) << "the same bytes the server makes";
    // A short secret is padded with zero bytes to 16.
    EXPECT_EQ(WebCipher("key").Decrypt("SAp9JQ7BxpXDSbzcYDcl9Q==").value_or("?"), "short");
    EXPECT_EQ(WebCipher("key").Encrypt("short").value_or(""), "SAp9JQ7BxpXDSbzcYDcl9Q==");
}

TEST(WebCipherTest, EncipheringThenDecipheringGivesTheTextBack) {
    const WebCipher cipher(kCipherSecret);
    // The lengths sit around the 16-byte block: 15 leaves room for one padding byte, 16 needs a
    // whole extra block, and 17 fills up to 32.
    for (const std::string& text : {std::string(""), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                                   std::string(17, 'z'), std::string("한국어 텍스트 and English"), std::string(5000, 'q')}) {
        auto sealed = cipher.Encrypt(text);
        ASSERT_TRUE(sealed) << text.size();
        EXPECT_EQ(sealed->size() % 4, 0u);
        // The fallback is not empty, since otherwise a failed decryption would pass for the empty
        // text of the first case.
        EXPECT_EQ(cipher.Decrypt(*sealed).value_or("<none>"), text) << text.size();
    }
}

TEST(WebCipherTest, OnlyTheFirstSixteenBytesOfTheSecretCount) {
    auto sealed = WebCipher("0123456789abcdef-one").Encrypt("same key");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(WebCipher("0123456789abcdef-two").Decrypt(*sealed).value_or(""), "same key");
    // With a wrong key the padding may still look valid by chance, so the result can be nothing or
    // garbage; the test only demands that it is not the text.
    auto other = WebCipher("1123456789abcdef").Decrypt(*sealed);
    EXPECT_NE(other.value_or(""), "same key");
}

TEST(WebCipherTest, AGarbledAnswerFailsToDecodeAndAGoodOneReads) {
    // The controller takes its secret from the global configuration in ReadSettings and keeps it,
    // so the configuration can be reset at once without affecting other tests.
    GameConfig::Set("web_secret", kCipherSecret);
    WebController web;  // not on a scene: only its cipher and reader are used
    web.ReadSettings();
    GameConfig::Reset();
    const WebCipher cipher(kCipherSecret);
    // The rows fail at successive steps. The cut-off text, for instance, is 24 valid Base64
    // characters, but they give 18 bytes, which is no multiple of 16.
    const struct {
        const char* what;
        std::string answer;
    } cases[] = {
        {"not Base64", "this is *not* base64!"},
        {"a cut-off Base64 text", "g0Gx23EDN0SPzwQv2sR94sBJ"},
        {"padding in the middle", "g0Gx==EDN0SPzwQv2sR94g=="},
        {"too short for a block", "AAAA"},
        {"an empty answer", ""},
        {"bad padding after deciphering", "smyPbgE8sYnHpGEUziWIFA=="},
        {"a text that is not JSON", "ssXgD/JLkYEC14Vqv2+ZYA=="},
        {"JSON that is not an object", cipher.Encrypt("[1,2,3]").value_or("")},
        {"a result that is text", cipher.Encrypt(R"({"result":"100"})").value_or("")},
        {"a message that is a number", cipher.Encrypt(R"({"result":100,"msg":7})").value_or("")},
        {"enciphered with another secret", WebCipher("another secret!!").Encrypt(R"({"result":100})").value_or("")},
    };
    for (const auto& c : cases) EXPECT_FALSE(web.DecodeLoginAnswer(c.answer)) << c.what;

    // Members left out are allowed, unlike members of the wrong type: msg is missing here and
    // reads as empty.
    auto good = web.DecodeLoginAnswer(cipher.Encrypt(R"({"result":300,"user_key":"k1","update_url":"u"})").value_or(""));
    ASSERT_TRUE(good);
    EXPECT_EQ(good->result, static_cast<int>(E_WebRequestResult::WRR_UPDATE));
    EXPECT_EQ(good->user_key, "k1");
    EXPECT_EQ(good->update_url, "u");
    EXPECT_EQ(good->msg, "");
}

}  // namespace
