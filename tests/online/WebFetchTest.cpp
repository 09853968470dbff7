/*
 * Checks the two address helpers of WebFetch with tables of cases: SplitUrl, which parts an
 * address into origin and path or refuses it, and Resolve, which turns a redirect's location into
 * a full address.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/WebFetch.h"

namespace {

TEST(WebFetchTest, SplitsAndResolvesAddresses) {
    // The fragment is dropped, the query stays with the path, and a missing path becomes "/", so
    // "?q" turns into "/?q". Other schemes, no scheme and an empty host are refused.
    const struct {
        const char* url;
        bool ok;
        const char* origin;
        const char* path;
    } splits[] = {
        {"http://127.0.0.1:8080/game/info/k?x=1#top", true, "http://127.0.0.1:8080", "/game/info/k?x=1"},
        {"https://quillbay.example", true, "https://quillbay.example", "/"},
        {"https://quillbay.example?q", true, "https://quillbay.example", "/?q"},
        {"ftp://quillbay.example/x", false, "", ""},
        {"file:///etc/passwd", false, "", ""},
        {"quillbay.example/x", false, "", ""},
        {"http:///x", false, "", ""},
    };
    for (const auto& c : splits) {
        std::string origin, path;
        ASSERT_EQ(WebFetch::SplitUrl(c.url, origin, path), c.ok) << c.url;
        if (!c.ok) continue;
        EXPECT_EQ(origin, c.origin) << c.url;
        EXPECT_EQ(path, c.path) << c.url;
    }
    // "next" replaces the last segment of the base path, whose query goes too. "//b.example/q"
    // takes only the scheme from the base.
    const struct {
        const char* base;
        const char* location;
        const char* resolved;
    } redirects[] = {
        {"http://a.example/page/login_game/x", "/game/login_ok/k", "http://a.example/game/login_ok/k"},
        {"http://a.example/page/login_game/x?y=1", "next", "http://a.example/page/login_game/next"},
        {"https://a.example/p", "//b.example/q", "https://b.example/q"},
        {"http://a.example/p", "https://c.example/r", "https://c.example/r"},
    };
    for (const auto& c : redirects) EXPECT_EQ(WebFetch::Resolve(c.base, c.location), c.resolved) << c.location;
}

}  // namespace
