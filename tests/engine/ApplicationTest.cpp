/*
 * Checks how Application turns locale strings and environment variables into a language name,
 * keeps a device identifier in a folder, stores simple settings and decides which addresses reach
 * the URL handler. The tests that need an Application build their own; the identifier tests pass a
 * temporary folder and open a second Application on it to stand for a restart. The locale
 * variables belong to the whole process, so a LocaleEnv object has to live through the test that
 * changes them.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "engine/Application.h"

using engine::Application;
namespace fs = std::filesystem;

namespace {

TEST(ApplicationTest, LocaleNamesMapToLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Case and encoding suffix make no difference: "KO_kr" and "ko_KR.UTF-8" both give Korean. The
    // territory decides between the two Chinese names, and a bare "zh" gives plain Chinese. An
    // unknown code such as "xx_YY" falls back to English.
    for (Case c : {Case{"ko_KR.UTF-8", "Korean"}, Case{"ko", "Korean"}, Case{"KO_kr", "Korean"},
                   Case{"en_US", "English"}, Case{"en_GB.UTF-8", "English"}, Case{"ja_JP.eucJP", "Japanese"},
                   Case{"de_DE@euro", "German"}, Case{"pt_BR.UTF-8", "Portuguese"}, Case{"zh_CN.UTF-8", "ChineseSimplified"},
                   Case{"zh_TW.Big5", "ChineseTraditional"}, Case{"zh", "Chinese"}, Case{"nb_NO", "Norwegian"},
                   Case{"C", "English"}, Case{"POSIX", "English"}, Case{"C.UTF-8", "English"}, Case{"", "English"},
                   Case{"xx_YY", "English"}}) {
        EXPECT_EQ(Application::LanguageFromLocale(c.locale), c.language) << c.locale;
    }
}

// Changes the locale variables for one test and puts them back afterwards.
struct LocaleEnv {
    // An empty optional means the variable was not set at all, so the destructor must unset it
    // rather than set it to an empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    LocaleEnv() {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = ::getenv(v);
            // The text is copied before unsetenv runs, because the pointer from getenv need not
            // stay valid once the environment changes.
            saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            ::unsetenv(v);
        }
    }
    ~LocaleEnv() {
        for (auto& [name, value] : saved)
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }
};

TEST(ApplicationTest, SystemLanguageFollowsTheLocaleVariablesInOrder) {
    LocaleEnv env;
    // LocaleEnv has removed all three variables, so this is the fallback.
    EXPECT_EQ(Application::SystemLanguage(), "English");
    ::setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Application::SystemLanguage(), "Korean");
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    // LANG still says Korean here; LC_MESSAGES outranks it.
    EXPECT_EQ(Application::SystemLanguage(), "French");
    ::setenv("LC_ALL", "", 1);  // set but empty counts as unset
    EXPECT_EQ(Application::SystemLanguage(), "French");
    ::setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(Application::SystemLanguage(), "Japanese");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // LANG kept its Korean value from above and counts again once the two stronger variables are
    // gone.
    EXPECT_EQ(Application().Device().systemLanguage, "Korean");
}

TEST(ApplicationTest, DeviceIdentifierIsCreatedOnceAndKept) {
    TempFolder dir;
    std::string id;
    {
        Application app(dir.Path());
        id = app.Device().deviceUniqueIdentifier;
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(app.Device().platform, "Linux");
        EXPECT_FALSE(app.Device().operatingSystem.empty());
        EXPECT_FALSE(app.Device().deviceModel.empty());
    }
    // The first Application ended with its block, so the same identifier can come only from what
    // it left in the folder.
    EXPECT_EQ(Application(dir.Path()).Device().deviceUniqueIdentifier, id);
    TempFolder other;
    // A fresh folder gives another identifier, so it does not depend on the machine alone.
    EXPECT_NE(Application(other.Path()).Device().deviceUniqueIdentifier, id);
}

TEST(ApplicationTest, ADamagedIdentifierFileIsReplacedAndKeptAside) {
    TempFolder dir;
    {
        // The inner block closes the stream, which puts the text on disk before Application reads
        // it.
        std::ofstream out(dir / "device-id");
        out << "not an id";
    }
    Application app(dir.Path());
    const std::string id = app.Device().deviceUniqueIdentifier;
    EXPECT_EQ(id.size(), 32u);
    EXPECT_FALSE(app.LastError().empty());
    EXPECT_TRUE(fs::exists(dir / "device-id.corrupt"));
    // The replacement must be saved as well, or each start would produce a new identifier.
    EXPECT_EQ(Application(dir.Path()).Device().deviceUniqueIdentifier, id);
}

TEST(ApplicationTest, AppVersionAndWishesAreKept) {
    Application app;
    app.SetAppVersion("1.03");
    EXPECT_EQ(app.Device().appVersion, "1.03");
    app.SetAppVersion("1.05");
    EXPECT_EQ(app.Device().appVersion, "1.05");
    // -1 is what reads back until a rate is set.
    EXPECT_EQ(app.TargetFrameRate(), -1);
    app.SetTargetFrameRate(60);
    app.SetNeverSleep(true);
    EXPECT_EQ(app.TargetFrameRate(), 60);
    EXPECT_TRUE(app.NeverSleep());
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

TEST(ApplicationTest, OpenURLHandsPlainAddressesToTheHandlerOnly) {
    Application app;
    std::vector<std::string> opened;
    app.SetUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(app.OpenURL("https://quillbay.example/login?x=1"));
    EXPECT_TRUE(app.OpenURL("mailto:help@example.com?subject=%EB%B2%84%EA%B7%B8&body=a%20b"));
    EXPECT_EQ(app.LastOpenedURL(), "mailto:help@example.com?subject=%EB%B2%84%EA%B7%B8&body=a%20b");
    // These fail for a scheme that is not accepted, a leading dash, a missing host, or raw spaces,
    // control characters and non-ASCII bytes. Such bytes have to arrive percent-encoded, as in the
    // mailto address above.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "-new-window", "https://a b",
                            "https://a\nb", "https://", "", "http://x\x7f", "https://\xea\xb0\x80"}) {
        EXPECT_FALSE(app.OpenURL(bad)) << bad;
    }
    // A refused address must neither reach the handler nor replace the last opened one.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(app.LastOpenedURL(), "mailto:help@example.com?subject=%EB%B2%84%EA%B7%B8&body=a%20b");

    app.SetUrlHandler([](const std::string&) { return false; });
    EXPECT_FALSE(app.OpenURL("http://example.com"));  // the launcher failing is not success
    EXPECT_FALSE(app.LastError().empty());
}

}  // namespace
