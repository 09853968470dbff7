/*
 * Checks how settings are layered: built-in defaults, then values from a JSON file, then values
 * set while running. The tests write a file into a temporary folder, load it, and read back the
 * value, its source and the list of problems. GameConfig is used through static calls, so its
 * state outlives a single test.
 */
#include "core/GameConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "../TempFolder.h"

namespace {

class GameConfigTest : public ::testing::Test {
protected:
    // Clears the shared settings, so a value loaded by one test cannot reach the next.
    void TearDown() override { GameConfig::Reset(); }
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // path is returned.
    std::filesystem::path Write(const std::string& text) {
        const auto file = folder / GameConfig::FileName();
        std::ofstream(file) << text;
        return file;
    }
    TempFolder folder;
};

TEST_F(GameConfigTest, DefaultsHoldWithoutAFile) {
    GameConfig::Load(folder / GameConfig::FileName());
    EXPECT_TRUE(GameConfig::Problems().empty());
    EXPECT_EQ(GameConfig::Get("ranking_uuid"), "4f1c2a9e-7b3d-4e8a-9c61-2d5b8f0e7a13");
    EXPECT_EQ(GameConfig::Source("ranking_uuid"), "default");
    EXPECT_EQ(GameConfig::Get("no_such_key"), "");
}

TEST_F(GameConfigTest, FileValuesReplaceDefaultsAndSetLastsUntilTheNextLoad) {
    const auto file = Write(R"({"ranking_uuid": "abc"})");
    GameConfig::Load(file);
    EXPECT_EQ(GameConfig::Get("ranking_uuid"), "abc");
    EXPECT_EQ(GameConfig::Source("ranking_uuid"), file.string());
    GameConfig::Set("ranking_uuid", "xyz");
    EXPECT_EQ(GameConfig::Get("ranking_uuid"), "xyz");
    GameConfig::Load(file);
    EXPECT_EQ(GameConfig::Get("ranking_uuid"), "abc");
}

TEST_F(GameConfigTest, BadContentIsReportedAndTheRestStillReads) {
    struct Case {
        const char* text;
        const char* problem;
        const char* ranking;
    };
    const Case cases[] = {
        {"{\"ranking_uuid\": ", "not a JSON object", "4f1c2a9e-7b3d-4e8a-9c61-2d5b8f0e7a13"},
        {"[1, 2]", "not a JSON object", "4f1c2a9e-7b3d-4e8a-9c61-2d5b8f0e7a13"},
        {R"({"ranking_uuid": 5})", "must be text", "4f1c2a9e-7b3d-4e8a-9c61-2d5b8f0e7a13"},
        {R"({"rankng_uuid": "typo", "ranking_uuid": "kept"})", "unknown setting \"rankng_uuid\"", "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // There is no Reset between the cases, so finding exactly one problem each time also shows
        // that a load drops the problems of the load before it.
        GameConfig::Load(Write(c.text));
        ASSERT_EQ(GameConfig::Problems().size(), 1u);
        EXPECT_NE(GameConfig::Problems()[0].find(c.problem), std::string::npos) << GameConfig::Problems()[0];
        EXPECT_EQ(GameConfig::Get("ranking_uuid"), c.ranking);
    }
}

TEST_F(GameConfigTest, EveryDocumentedKeyIsUniqueAndExplained) {
    const auto& entries = GameConfig::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_FALSE(entries[i].meaning.empty()) << entries[i].key;
        // Starting at i + 1 compares each pair once and no entry with itself.
        for (std::size_t j = i + 1; j < entries.size(); ++j) EXPECT_NE(entries[i].key, entries[j].key);
    }
}

}  // namespace
