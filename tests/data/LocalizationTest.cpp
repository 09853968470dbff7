/*
 * Follows a text from its key to the label that shows it. Enum members double as text keys, the
 * language is chosen once and kept in the settings, and a LocalizeKey component writes the
 * matching text into the Text on its object. The scene tests need the tables published through
 * TableController before a label is stepped, and they read a label after Step.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "data/DataTable.h"
#include "data/E_LocalizeKey.h"
#include "data/LanguageSetting.h"
#include "data/LocalizeKey.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"

namespace {

TEST(LocalizeKeyNames, MembersAreTheirTextKeys) {
    EXPECT_EQ(E_LocalizeKeyCount, 128);
    EXPECT_EQ(ToString(E_LocalizeKey::cancel), "cancel");
    EXPECT_EQ(ToString(E_LocalizeKey::claim_twotimes), "claim_twotimes");
    EXPECT_EQ(static_cast<int>(E_LocalizeKey::LackFuel_MoveShop), 18);
    // These numbers pin the order of the enum: a member inserted earlier would shift them. 127 is
    // the last of 128.
    EXPECT_EQ(static_cast<int>(E_LocalizeKey::Default), 59);
    EXPECT_EQ(static_cast<int>(E_LocalizeKey::AdsReady), 127);
    EXPECT_EQ(ToString(E_LocalizeKey::AdsReady), "AdsReady");
    EXPECT_EQ(LocalizeKeyFromName("rateinfo"), E_LocalizeKey::rateinfo);
    // A name that is no member gives an empty result, not a default key.
    EXPECT_FALSE(LocalizeKeyFromName("Join_condition"));
    // The round trip through all 128 values would expose a missing or doubled name.
    for (int i = 0; i < E_LocalizeKeyCount; ++i)
        EXPECT_EQ(LocalizeKeyFromName(ToString(static_cast<E_LocalizeKey>(i))), static_cast<E_LocalizeKey>(i));
}

class LanguageTest : public DataFixture {
protected:
    std::filesystem::path Settings() const { return dir / "settings.json"; }
};

TEST_F(LanguageTest, FirstUseDecidesFromTheDeviceAndStoresIt) {
    struct Case {
        const char* system;
        E_LanguageKey expected;
        int stored;
    };
    for (const Case& c : {Case{"Korean", E_LanguageKey::eKor, 1}, Case{"English", E_LanguageKey::eEng, 2},
                          Case{"Japanese", E_LanguageKey::eEng, 2}}) {
        // Without this the choice stored by the previous case would answer for the next one.
        std::filesystem::remove(Settings());
        engine::SettingsStore settings(Settings());
        EXPECT_EQ(LanguageSetting::GetLanguageKey(settings, c.system), c.expected) << c.system;
        // The default 0 is neither stored value, so it would reveal that nothing was written.
        EXPECT_EQ(settings.GetInt("Language", 0), c.stored) << c.system;
        // Later calls keep the stored choice whatever the device says, also after a restart.
        engine::SettingsStore reopened(Settings());
        // Asked with "Korean" in all three cases, yet the English ones stay English. The first
        // store is still open here, so the choice must already be in the file.
        EXPECT_EQ(LanguageSetting::GetLanguageKey(reopened, "Korean"), c.expected) << c.system;
    }
}

// A scene with the tables published, as the intro scene leaves them.
class LocalizedSceneTest : public DataFixture {
protected:
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* scene = nullptr;

    void SetUp() override {
        DataFixture::SetUp();
        // Written before Init, which loads the tables.
        Write("Localization", "key,english,korean\nyes,Yes,예\nno,No,아니요\nclaim,Claim,받기\n");
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{dir / "user", dir, 1, true});
        scene = &eng->CreateScene("T");
        scene->Activate();
        auto& controller = scene->CreateRoot("TableController").AddComponent<TableController>();
        controller.Init();
    }
    void TearDown() override {
        // The engine was given paths under dir, so it goes before the base class tears down its
        // part.
        eng.reset();
        DataFixture::TearDown();
    }

    std::pair<engine::Text*, LocalizeKey*> MakeLabel(E_LocalizeKey key, bool upper) {
        auto& obj = scene->CreateRoot("Label");
        auto& text = obj.AddComponent<engine::Text>();
        auto& loc = obj.AddComponent<LocalizeKey>();
        // Set before the next Step, in which the label looks up its text.
        loc.key = key;
        loc.isUpper = upper;
        return {&text, &loc};
    }
};

TEST_F(LocalizedSceneTest, StartUpPublishesTheTables) {
    ASSERT_TRUE(TableController::instance);
    ASSERT_NE(TableController::instance->dataTable, nullptr);
    EXPECT_EQ(TableController::instance->dataTable->dic_TankBaseData.size(), 3u);
}

TEST_F(LocalizedSceneTest, LabelsFollowTheLanguageWhenReEnabled) {
    // Storing a language first keeps the device's own language out of the test.
    eng->Settings().SetInt("Language", 2);
    auto [text, loc] = MakeLabel(E_LocalizeKey::claim, false);
    auto [upper, upperLoc] = MakeLabel(E_LocalizeKey::yes, true);
    eng->Step();
    EXPECT_EQ(text->GetText(), "Claim");
    EXPECT_EQ(upper->GetText(), "YES");
    EXPECT_TRUE(loc->isSetText);

    eng->Settings().SetInt("Language", 1);
    eng->Step();
    EXPECT_EQ(text->GetText(), "Claim");  // stays until it is enabled again
    loc->Owner().SetActive(false);
    loc->Owner().SetActive(true);
    eng->Step();
    EXPECT_EQ(text->GetText(), "받기");
    EXPECT_EQ(loc->_lanKey, E_LanguageKey::eKor);
    // This label was not switched off and on, so it keeps its English text although the setting is
    // now Korean.
    EXPECT_EQ(upper->GetText(), "YES");
}

TEST_F(LocalizedSceneTest, FirstLookupStoresTheLanguage) {
    // Publishing the tables must not decide the language; the first label does.
    ASSERT_FALSE(eng->Settings().Has("Language"));
    auto [text, loc] = MakeLabel(E_LocalizeKey::no, false);
    eng->Step();
    int stored = eng->Settings().GetInt("Language", 0);
    // The outcome depends on the machine running the test, so both languages are accepted and the
    // text has to match the stored one.
    EXPECT_TRUE(stored == 1 || stored == 2);
    EXPECT_EQ(text->GetText(), stored == 1 ? "아니요" : "No");
    EXPECT_EQ(static_cast<int>(loc->_lanKey), stored);
}

}  // namespace
