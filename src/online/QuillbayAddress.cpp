/*
 * Builds the platform's addresses by appending paths to the configured host, and reads a connect
 * key back out of a login-ok address by matching the same prefix it builds.
 */
#include "online/QuillbayAddress.h"

#include <algorithm>
#include <cctype>

#include "core/ConstValue.h"
#include "core/GameConfig.h"

std::string QuillbayAddress::Host() {
    // Every trailing slash goes, because the paths appended below start with their own.
    std::string host = GameConfig::Get("quillbay_host");
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

std::string QuillbayAddress::GameLogin() { return ConstValue::QUILLBAY_USERCONNECT(Host()); }

std::string QuillbayAddress::LoginOkPrefix() { return Host() + "/game/login_ok/"; }

std::string QuillbayAddress::Info(const std::string& connectKey) { return Host() + "/game/info/" + connectKey; }

std::string QuillbayAddress::ClearReport(const std::string& connectKey, int chapterNumber) {
    return Host() + "/game/emoticon_pack/" + connectKey + "/" + std::to_string(chapterNumber);
}

std::optional<std::string> QuillbayAddress::ConnectKeyOf(const std::string& url) {
    const std::string prefix = LoginOkPrefix();
    // An address shorter than the prefix compares unequal, so the substr below stays in range.
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string key = url.substr(prefix.size());
    // Cuts a query or fragment: "k1?x=2" leaves "k1". A "/" is not cut, so "k1/a" fails the
    // character check.
    key = key.substr(0, key.find_first_of("?#"));
    // Unreserved address characters only: the key goes into the platform's paths as it is.
    const bool plain = std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
    });
    if (key.empty() || !plain) return std::nullopt;
    return key;
}
