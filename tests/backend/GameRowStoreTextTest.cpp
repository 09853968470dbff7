// A row's stored text is written straight from its columns; it must be the library's text byte for
// byte, and refuse what the library refuses.
#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "backend/BackendError.h"
#include "backend/GameRowStore.h"

namespace {

std::string Refusal(const BackendParam& columns, bool direct) {
    try {
        direct ? GameRowStore::RowText(columns) : GameRowStore::Serialise(GameRowStore::Encode(columns));
    } catch (const BackendError& e) {
        return e.StatusCode();
    }
    return "";
}

TEST(GameRowStoreTextTest, TheDirectTextIsTheLibrarysText) {
    std::string everyAscii;
    for (int c = 1; c < 128; ++c) everyAscii += static_cast<char>(c);
    const std::vector<BackendParam> cases = {
        BackendParam(),
        BackendParam().Add("data", ""),
        BackendParam().Add("data", "{\"gold\":120,\"name\":\"Brass \\\\ hold\"}"),
        BackendParam().Add("data", everyAscii),
        BackendParam().Add("data", std::string("nul\0inside", 10)),
        BackendParam().Add("nickname", "\xeb\xb8\x8c\xeb\x9e\x98\xec\x8a\xa4 \"q\"\n"),
        BackendParam().Add("wave", 1500023456).Add("rate", 0.1).Add("minus", -42).Add("zero", -0.0),
        BackendParam().Add("big", 1e300).Add("tiny", 5e-324).Add("edge", 9.0e15).Add("third", 1.0 / 3),
        BackendParam().Add("zeta", "z").Add("alpha", 1).Add("Mid", "m").Add("alpha", "replaced"),
    };
    for (const BackendParam& columns : cases) {
        const std::string expected = GameRowStore::Serialise(GameRowStore::Encode(columns));
        EXPECT_EQ(GameRowStore::RowText(columns), expected);
    }
}

TEST(GameRowStoreTextTest, RefusesWhatTheLibraryRefuses) {
    const std::vector<std::pair<BackendParam, std::string>> cases = {
        {BackendParam().Add("data", "broken \xc3 utf-8"), "400"},
        {BackendParam().Add("data", "overlong \xc0\xaf"), "400"},
        {BackendParam().Add("data", "surrogate \xed\xa0\x80"), "400"},
        {BackendParam().Add("inDate", "set by the service"), "400"},
        {BackendParam().Add("bad name", "x"), "400"},
        {BackendParam().Add("n", std::numeric_limits<double>::infinity()), "400"},
        {BackendParam().Add("n", std::numeric_limits<double>::quiet_NaN()), "400"},
        {BackendParam().Add("data", std::string(GameRowStore::kMaxRowBytes, 'x')), "413"},
        {BackendParam().Add("data", std::string(GameRowStore::kMaxRowBytes - 17, 'x')), ""},
    };
    for (const auto& [columns, status] : cases) {
        EXPECT_EQ(Refusal(columns, true), status);
        EXPECT_EQ(Refusal(columns, false), status) << "the library agrees";
    }
}

}  // namespace
