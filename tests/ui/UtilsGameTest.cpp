/*
 * Runs the game-facing helpers against a real engine: buff values, random piece rewards, chapter
 * progress, localisation, and atlas and canvas lookups. GameUtilsFixture installs a small table
 * and fresh save data in static holders that the helpers read, and clears them again afterwards.
 * Helpers that return routines are driven frame by frame through Run, while ProgressService stands
 * in for the server and records what reaches it. AssetsFixture writes its atlas file before
 * starting its own engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../TempFolder.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "battle/UtilsBuff.h"
#include "player/ChapterProgressService.h"
#include "player/PlayerTables.h"
#include "player/SaveData.h"
#include "shell/MainController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using Item = ConstValue::ITEM_TYPE;

namespace {

// A server side of chapter progress made of two functions; an empty reporter reports nothing.
struct ProgressService : ChapterProgressService {
    // The tests store coroutine lambdas here. Their captures live in the closure, not in the
    // coroutine frame, so this object must outlive any routine it has started.
    std::function<engine::Routine(int, int, int)> best;
    std::function<engine::Routine(int)> report;
    ProgressService(std::function<engine::Routine(int, int, int)> b, std::function<engine::Routine(int)> r)
        : best(std::move(b)), report(std::move(r)) {
        // Registers a raw pointer to this object, and the destructor clears it. Keep one instance
        // alive at a time, since destroying either of two would unregister both.
        Utils::SetChapterProgressService(this);
    }
    ~ProgressService() { Utils::SetChapterProgressService(nullptr); }
    engine::Routine StoreChapterBest(int chapter, int wave, int score) override { return best(chapter, wave, score); }
    engine::Routine ReportChapterClear(int chapter) override {
        // The qualified call bypasses virtual dispatch and reaches the base behaviour; an
        // unqualified one would recurse.
        return report ? report(chapter) : ChapterProgressService::ReportChapterClear(chapter);
    }
};

TankBaseData Tank(int index, BULLET_TYPE type, float first, float levelUp, float merge, float power, float during = 0) {
    TankBaseData t;
    t.tankindex = index;
    t.bulletTypeA = type;
    t.Skill_First = first;
    t.Skill_LevelUp = levelUp;
    t.Skill_Merge = merge;
    t.Skill_PowerUp = power;
    t.during = during;
    return t;
}

struct BuffCase {
    BULLET_TYPE type;
    // Levels count from 1, so level 3 adds two level steps; merges and power-ups count from 0.
    int level, merge, reinforce;
    float expected;
};

void PrintTo(const BuffCase& c, std::ostream* os) {
    *os << "bullet " << static_cast<int>(c.type) << " L" << c.level << " m" << c.merge << " r" << c.reinforce;
}

class BuffValue : public ::testing::TestWithParam<BuffCase> {};

TEST_P(BuffValue, FollowsTheKindsFormula) {
    const BuffCase c = GetParam();
    // Skill 15 first, +2 a level, +5 a merge, +3 a power-up; 2.5 s base duration.
    const TankBaseData t = Tank(0, c.type, 15.0f, 2.0f, 5.0f, 3.0f, 2.5f);
    EXPECT_FLOAT_EQ(Utils::BuffValueOf(t, c.level, c.merge, c.reinforce), c.expected);
}

// The same counts under each formula, for level 3, merge 2, power-up 1: the fraction kind gives
// 0.15 + 0.04 + 0.10 + 0.03 = 0.32, the duration kind 2.5 + 4 + 10 + 3 = 19.5, and the raw kind 15
// + 4 + 10 + 3 = 32. Rows with level 1 and no merges or power-ups isolate the starting value.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BuffValue,
    ::testing::Values(
        // Fractions: percent values scaled by 0.01.
        BuffCase{BULLET_TYPE::DISTANCE, 3, 2, 1, 0.15f + 0.04f + 0.10f + 0.03f},
        BuffCase{BULLET_TYPE::AIR_ADD, 1, 0, 0, 0.15f}, BuffCase{BULLET_TYPE::RIGIDSHOT, 2, 1, 3, 0.15f + 0.02f + 0.05f + 0.09f},
        BuffCase{BULLET_TYPE::BUFF_ATTACK, 5, 6, 3, 0.15f + 0.08f + 0.30f + 0.09f},
        // Durations: the base duration, not the first skill value.
        BuffCase{BULLET_TYPE::MOVE_DECREASE, 3, 2, 1, 2.5f + 4.0f + 10.0f + 3.0f},
        BuffCase{BULLET_TYPE::SATELLITE, 1, 0, 0, 2.5f}, BuffCase{BULLET_TYPE::WIND, 2, 1, 2, 2.5f + 2.0f + 5.0f + 6.0f},
        // Everything else: the raw skill values.
        BuffCase{BULLET_TYPE::NORMAL, 3, 2, 1, 15.0f + 4.0f + 10.0f + 3.0f},
        BuffCase{BULLET_TYPE::CONTINUOUS, 1, 0, 0, 15.0f}, BuffCase{BULLET_TYPE::ATTACKSPEED, 2, 0, 1, 15.0f + 2.0f + 3.0f}));

TEST(BuffValueRounding, FractionTermsAreRoundedToFloatBeforeTheSum) {
    // 0.1 per power-up, seven power-ups: each term is rounded on its own.
    const TankBaseData t = Tank(0, BULLET_TYPE::DISTANCE, 10.0f, 0.1f, 0.3f, 0.1f);
    // The products are formed in double and narrowed one by one, then summed as floats. The order
    // of the factors matters too: the power term scales by 0.01 before multiplying by 7, the level
    // and merge terms after multiplying by their counts.
    const float first = static_cast<float>(10.0 * 0.01);
    const float level = static_cast<float>(4 * static_cast<double>(0.1f) * 0.01);
    const float merge = static_cast<float>(6 * static_cast<double>(0.3f) * 0.01);
    const float power = static_cast<float>(static_cast<double>(0.1f) * 0.01 * 7);
    // Exact comparison, unlike the tolerant EXPECT_FLOAT_EQ above, because a difference in the
    // last bit is what this test looks for.
    EXPECT_EQ(Utils::BuffValueOf(t, 5, 6, 7), first + level + merge + power);
}

// A running engine with a table controller holding a small hand-made table.
struct GameUtilsFixture : ::testing::Test {
    // Declaration order matters: the folder is created before the engine that uses it and removed
    // after the engine is destroyed, and `scene` is initialised from `eng`.
    TempFolder dir;
    engine::Engine eng{engine::EngineConfig{dir.Path(), dir.Path(), 7, true}};
    engine::Scene& scene = eng.CreateScene("T");
    // Borrowed from the controller component, which owns the table; valid while the scene lives.
    DataTable* tables = nullptr;

    GameUtilsFixture() {
        scene.Activate();
        auto& controller = scene.CreateRoot("TableController").AddComponent<TableController>();
        controller.dataTable = std::make_unique<DataTable>();
        TableController::instance = &controller;
        tables = controller.dataTable.get();
        // The second value is the chapter's last wave: 20 for chapter 0 and 25 for chapter 1. The
        // progress tests depend on both.
        tables->dic_WorldMapData.Set(0, WorldMapData{0, 20, "하나", "One"});
        tables->dic_WorldMapData.Set(1, WorldMapData{1, 25, "둘", "Two"});
        for (int i = 0; i < 8; ++i)
            tables->dic_TankBaseData.Set(i, Tank(i, BULLET_TYPE::MOVE_DECREASE, 10, 1, 2, 0.5f, 3.0f));
        // Four kinds in two groups whose running sum reaches 100, so no draw falls outside them.
        tables->dic_PieceRandomReward.Set(4, RandomPieceRewardData{4, {40, 40, 60, 60}});
        PlayerTables::Use(tables);
        // Supplies the inventory and the starting deck that the buff tests read.
        SaveData::InitData();
    }
    ~GameUtilsFixture() override {
        // These holders are static and would carry over into the next test. The body runs before
        // the members are destroyed, so the table pointer is withdrawn while the table still
        // exists.
        Utils::SetChapterProgressService(nullptr);
        SaveData::baseData.reset();
        SaveData::invenData.reset();
        SaveData::shopData.reset();
        SaveData::dic_chapterClearedWave.clear();
        SaveData::quillbayInfo.reset();
        PlayerTables::Use(nullptr);
        TableController::instance.Reset();
        MainController::instance.Reset();
    }

    // Runs a routine on a scene component to its end.
    void Run(engine::Routine routine, int maxFrames = 30) {
        auto& runner = scene.CreateRoot("Runner").AddComponent<Runner>();
        bool done = false;
        runner.StartRoutine(Wrap(std::move(routine), done));
        // Stops as soon as the routine has finished; the frame limit turns a routine that never
        // ends into a failed check instead of a hang.
        for (int i = 0; i < maxFrames && !done; ++i) eng.Step();
        EXPECT_TRUE(done);
    }

    // Empty because it serves merely as a component on which a routine can be started.
    struct Runner : engine::Component {};
    // `inner` is taken by value so that the coroutine frame owns it across suspensions; `done`
    // refers to the flag in Run, which is set after the inner routine completes.
    static engine::Routine Wrap(engine::Routine inner, bool& done) {
        co_await inner;
        done = true;
    }
};

TEST_F(GameUtilsFixture, GetBuffValueReadsTheKindsLevelInTheBattleDeck) {
    ASSERT_NE(SaveData::invenData, nullptr);
    SaveData::invenData->GetInvenData(2)->level = 3;
    // Kind 2 is a starting tank in deck 0: duration 3 + 1 x 2 levels + 2 x 1 merge + 0.5 x 2.
    EXPECT_FLOAT_EQ(Utils::GetBuffValue(tables->dic_TankBaseData.at(2), 1, 2), 3.0f + 2.0f + 2.0f + 1.0f);
    // Kind 7 is not in the deck.
    EXPECT_FLOAT_EQ(Utils::GetBuffValue(tables->dic_TankBaseData.at(7), 1, 2), 0.0f);

    // The battle plays the deck the main controller carries.
    auto& main = scene.CreateRoot("MainController").AddComponent<MainController>();
    MainController::instance = &main;
    // From here deck 1 is consulted instead of deck 0. Kind 2 is not in it yet, so the value falls
    // to 0 although its inventory level is still 3.
    main.selectedDeck = 1;
    EXPECT_FLOAT_EQ(Utils::GetBuffValue(tables->dic_TankBaseData.at(2), 1, 2), 0.0f);
    SaveData::invenData->AddDeckTank(1, 2);
    // The level belongs to the inventory entry, not to the deck: 3 base + 2 steps x 1 = 5.
    EXPECT_FLOAT_EQ(Utils::GetBuffValue(tables->dic_TankBaseData.at(2), 0, 0), 3.0f + 2.0f);
}

TEST_F(GameUtilsFixture, RandomPiecesOfEqualDrawsAddUpInOrderOfFirstDraw) {
    // The same draws from a generator seeded alike.
    DataTable replayTable;
    replayTable.dic_PieceRandomReward.Set(4, tables->dic_PieceRandomReward.at(4));
    // The seed equals the one in the fixture's engine configuration. The replay matches as long as
    // nothing else draws from the engine's generator before RandomPieceSet.
    engine::Random replay(7);
    std::vector<int> draws;
    for (int i = 0; i < 12; ++i) draws.push_back(replayTable.GetPieceRandomType(4, replay));

    // The TANK entry shares its kind with the first draw, so matching on the kind alone would
    // wrongly raise its count instead of adding a PIECE entry.
    std::vector<RewardItem> expected{RewardItem(Item::GOLD, -1, 500), RewardItem(Item::TANK, draws[0], 1)};
    std::vector<RewardItem> list = expected;
    for (int d : draws) {
        // Skips the two entries that are not pieces. The search is repeated for each draw, since
        // emplace_back may invalidate iterators.
        auto it = std::find_if(expected.begin() + 2, expected.end(), [d](const RewardItem& r) { return r.tankType == d; });
        if (it == expected.end())
            expected.emplace_back(Item::PIECE, d, 1);
        else
            ++it->value;
    }
    Utils::RandomPieceSet(list, 12, 4);
    EXPECT_EQ(list, expected);
    EXPECT_LT(expected.size(), 2u + 12u);  // four kinds: some draws repeat

    // Zero and negative counts must leave the list as it was.
    Utils::RandomPieceSet(list, 0, 4);
    Utils::RandomPieceSet(list, -3, 4);
    EXPECT_EQ(list, expected);
}

TEST_F(GameUtilsFixture, RandomPiecesAddToAnExistingPieceEntry) {
    std::vector<RewardItem> list{RewardItem(Item::PIECE, 2, 10), RewardItem(Item::PIECE, 3, 10)};
    Utils::RandomPieceSet(list, 20, 4);
    std::int64_t total = 0;
    for (const RewardItem& r : list) {
        EXPECT_EQ(r.type, Item::PIECE);
        EXPECT_TRUE(r.tankType >= 0 && r.tankType < 4) << r.tankType;  // only the four kinds of the table
        total += r.value;
    }
    // Two entries of 10 plus 20 draws of one piece each, wherever those draws land.
    EXPECT_EQ(total, 40);
    EXPECT_EQ(list[0].tankType, 2);
    EXPECT_EQ(list[1].tankType, 3);
    // Kinds 2 and 3 reuse their entries, so at most kinds 0 and 1 can be appended.
    EXPECT_LE(list.size(), 4u);
}

TEST_F(GameUtilsFixture, RandomPiecesFromAMissingTableAddNothing) {
    std::vector<RewardItem> list;
    std::vector<std::string> errors;
    // Captures `errors` by reference; the default sink is restored right after the call, before
    // any check runs.
    Utils::SetLogSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    Utils::RandomPieceSet(list, 3, 99);
    Utils::SetLogSink({});
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(errors.empty());
}

TEST_F(GameUtilsFixture, ChapterIsClearedWhenItsBestIsTheLastWave) {
    EXPECT_FALSE(Utils::GetChapterCleared(0));
    // A chapter without a record reports wave 0, the same number a stored wave of 0 would give.
    EXPECT_EQ(Utils::GetChapterClearedLastWave(0), 0);
    SaveData::dic_chapterClearedWave.Set(0, ChapterData(0, 19, 100));
    // One wave short of chapter 0's last wave, 20.
    EXPECT_FALSE(Utils::GetChapterCleared(0));
    EXPECT_EQ(Utils::GetChapterClearedLastWave(0), 19);
    SaveData::dic_chapterClearedWave.Set(0, ChapterData(0, 20, 100));
    EXPECT_TRUE(Utils::GetChapterCleared(0));
    SaveData::dic_chapterClearedWave.Set(5, ChapterData(5, 20, 100));
    EXPECT_FALSE(Utils::GetChapterCleared(5));  // not a chapter of the world map
}

struct ProgressCase {
    int storedWave, storedScore;  // -1 wave: nothing stored
    int wave, score;
    bool clear;
    bool sent;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << "best " << c.storedWave << "/" << c.storedScore << " run " << c.wave << "/" << c.score << (c.clear ? " clear" : "");
}

// GameUtilsFixture is a plain test fixture, so the parameter comes in through WithParamInterface
// rather than TestWithParam.
class ChapterProgress : public GameUtilsFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ChapterProgress, SendsOnlyABetterResultOrAClear) {
    const ProgressCase c = GetParam();
    if (c.storedWave >= 0) SaveData::dic_chapterClearedWave.Set(1, ChapterData(1, c.storedWave, c.storedScore));
    std::vector<std::vector<int>> sent;
    ProgressService service(
        [&](int chapter, int wave, int score) -> engine::Routine {
            // Recording after a suspension means `sent` is filled in time just when
            // SetChapterLastWave waits for the service to finish.
            co_await engine::NextFrame{};  // the server answers later
            sent.push_back({chapter, wave, score});
        },
        {});
    Run(Utils::SetChapterLastWave(1, c.wave, c.score, c.clear));
    if (c.sent)
        EXPECT_EQ(sent, (std::vector<std::vector<int>>{{1, c.wave, c.score}}));
    else
        EXPECT_TRUE(sent.empty());
}

// Waves are compared first and scores break ties: against a best of 12/300, 12/301 is sent, 11/999
// is not, and 13/0 is. A stored wave of 25 is chapter 1's last one, which blocks sending even for
// a higher score or another clear.
INSTANTIATE_TEST_SUITE_P(Cases, ChapterProgress,
                         ::testing::Values(ProgressCase{12, 300, 12, 301, false, true},
                                           ProgressCase{12, 300, 12, 300, false, false},
                                           ProgressCase{12, 300, 11, 999, false, false},
                                           ProgressCase{12, 300, 13, 0, false, true},
                                           ProgressCase{12, 300, 3, 0, true, true},   // a clear is always sent
                                           ProgressCase{-1, 0, 0, 0, false, true},    // no best yet: score -1
                                           ProgressCase{25, 300, 25, 999, true, false},  // already cleared
                                           ProgressCase{25, 300, 25, 999, false, false}));

TEST_F(GameUtilsFixture, ClearWithALinkedAccountReportsItFirst) {
    // A present value, even a default one, counts as a linked account.
    SaveData::quillbayInfo = QuillbayInfo{};
    auto& main = scene.CreateRoot("MainController").AddComponent<MainController>();
    MainController::instance = &main;
    main.curChapterIndex = 1;
    std::vector<std::string> log;
    ProgressService service(
        [&](int chapter, int wave, int) -> engine::Routine {
            log.push_back("best " + std::to_string(chapter) + "/" + std::to_string(wave));
            co_return;
        },
        [&](int chapterIndex) -> engine::Routine {
            // The report suspends for a frame while the best does not. Seeing "report" first in
            // the log therefore shows that it was awaited to its end, not merely started first.
            co_await engine::NextFrame{};
            log.push_back("report " + std::to_string(chapterIndex));
        });
    Run(Utils::SetChapterLastWave(1, 25, 40, true));
    EXPECT_EQ(log, (std::vector<std::string>{"report 1", "best 1/25"}));

    log.clear();
    // Without the link the clear is no longer reported. The stored waves are emptied as well, so
    // that this run starts with no best, as the first one did.
    SaveData::quillbayInfo.reset();
    SaveData::dic_chapterClearedWave.clear();
    Run(Utils::SetChapterLastWave(1, 25, 40, true));
    EXPECT_EQ(log, (std::vector<std::string>{"best 1/25"}));
}

TEST_F(GameUtilsFixture, WithoutAServerRoutineTheBestIsKeptInTheSaveData) {
    // No service is registered in this test, so the result goes straight into the save data.
    Run(Utils::SetChapterLastWave(0, 7, 120, false));
    const ChapterData* best = SaveData::dic_chapterClearedWave.Find(0);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->waveindex, 7);
    EXPECT_EQ(best->score, 120);
}

TEST_F(GameUtilsFixture, LocalisedTextsFollowTheTable) {
    tables->dic_Localize.Set("yes", LocalizeData{"yes", "Yes", "예"});
    // The setting is read anew on each call: 2 selects the second text of the row and 1 the third.
    // A key without a row yields an empty string.
    eng.Settings().SetInt("Language", 2);
    EXPECT_EQ(Utils::GetLocalizeValue(E_LocalizeKey::yes), "Yes");
    eng.Settings().SetInt("Language", 1);
    EXPECT_EQ(Utils::GetLocalizeValue(E_LocalizeKey::yes), "예");
    EXPECT_EQ(Utils::GetLocalizeValue(E_LocalizeKey::no), "");
}

TEST(UtilsLanguage, FirstAskOnAKoreanDeviceStoresKorean) {
    const char* old = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv; afterwards `old` is used just
    // to tell whether the variable was set. The environment is shared by the whole process, so it
    // must be put back.
    const std::string saved = old ? old : "";
    ::setenv("LC_ALL", "ko_KR.UTF-8", 1);
    {
        // A fresh folder means that no language has been stored yet. The inner scope ends the
        // engine before the environment is restored.
        TempFolder dir;
        engine::Engine eng{engine::EngineConfig{dir.Path(), dir.Path(), 1, true}};
        EXPECT_EQ(Utils::GetLanguageKey(), E_LanguageKey::eKor);
        // The default of 0 differs from the expected 1, so this passes if the question above
        // really stored its answer.
        EXPECT_EQ(eng.Settings().GetInt("Language", 0), 1);
        eng.Settings().SetInt("Language", 2);  // chosen later in the options: kept
        EXPECT_EQ(Utils::GetLanguageKey(), E_LanguageKey::eEng);
    }
    if (old)
        ::setenv("LC_ALL", saved.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

struct AssetsFixture : ::testing::Test {
    TempFolder dir;
    // Held by pointer so that construction can wait until the atlas file has been written; a
    // direct member would start before the constructor body.
    std::unique_ptr<engine::Engine> eng;
    AssetsFixture() {
        std::filesystem::create_directories(dir.Path() / "Atlases");
        // The temporary stream closes at the end of the statement, so the names are flushed to
        // disk before the engine starts.
        std::ofstream(dir.Path() / "Atlases" / "CommonUIAtlas.txt") << "btn_blue\nbtn_red\n";
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{dir.Path(), dir.Path(), 1, true});
    }
};

TEST_F(AssetsFixture, AtlasLookupsYieldNoneForWhatIsMissing) {
    ASSERT_NE(Utils::GetAtlas("CommonUIAtlas"), nullptr);
    EXPECT_EQ(Utils::GetAtlas("CommonCharacters"), nullptr);
    const auto sprite = Utils::GetImageInAtlas("CommonUIAtlas", "btn_red");
    // Fatal, because the next lines dereference the optional.
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->atlas, "CommonUIAtlas");
    EXPECT_EQ(sprite->name, "btn_red");
    EXPECT_FALSE(Utils::GetImageInAtlas("CommonUIAtlas", "btn_green").has_value());
    EXPECT_FALSE(Utils::GetImageInAtlas("CommonCharacters", "btn_red").has_value());
}

TEST_F(AssetsFixture, CanvasLookupsFindTheLayerObjectsAndFollowANewScene) {
    auto& s1 = eng->CreateScene("A");
    s1.Activate();
    auto& ui = s1.CreateRoot("UICanvas").AddComponent<engine::Canvas>();
    auto& main1 = s1.CreateRoot("MainCanvas");
    main1.AddComponent<engine::Canvas>();
    EXPECT_EQ(Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::UICanvas), &ui);
    // No object was created for this layer, so the lookup gives null.
    EXPECT_EQ(Utils::GetCanvas(ConstValue::SORTLAYER_ORDER::BgCanvas), nullptr);
    EXPECT_EQ(Utils::GetTankCanvasTrans(), &main1.GetTransform());

    // Unloading destroys the first scene's objects, so a transform remembered from the earlier
    // call would dangle. The lookup has to find the new scene's object.
    eng->UnloadScene(s1);
    auto& s2 = eng->CreateScene("B");
    s2.Activate();
    // Has no Canvas component, unlike the first one, which shows that GetTankCanvasTrans needs
    // just the named object.
    auto& main2 = s2.CreateRoot("MainCanvas");
    EXPECT_EQ(Utils::GetTankCanvasTrans(), &main2.GetTransform());
}

}  // namespace
