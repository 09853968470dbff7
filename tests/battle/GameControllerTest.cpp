#include <gtest/gtest.h>

#include <vector>

#include "BattleSceneFixture.h"
#include "battle/enemies/EnemyTank.h"
#include "data/ChapterData.h"

namespace {

using State = GameController::E_GAMESTATE;

// Two waves of 30 and 45 seconds with one slime at every second, so every processed second shows.
std::string TimelineScript() {
    std::string rows;
    for (int s = 1; s <= 30; ++s) rows += "1," + std::to_string(s) + ",0,0\n";
    for (int s = 1; s <= 45; ++s) rows += "2," + std::to_string(s) + ",0,0\n";
    return rows;
}

TEST_F(BattleSceneTest, WaveTimelineRunsEachSecondThenRestsThenTheBonusWaveLoses) {
    SetChapter(TimelineScript());
    Enter();
    ASSERT_TRUE(WaitForPlay());
    EXPECT_EQ(Game().eachWaveTimeList, (std::vector<int>{30, 45}));

    // Wave 1: seconds 1 to 30 each spawn a monster (the scripts never use second 0).
    ASSERT_TRUE(StepUntil([&] { return Game().bWaveWait(); }));
    EXPECT_EQ(Game().curWave(), 2);
    StepUntil([&] { return Enemy().enemyCreateCount() >= 30; }, 120);
    EXPECT_EQ(Enemy().enemyCreateCount(), 30);
    EXPECT_EQ(Ui().waveText(), "WAVE 1");  // the label changes only when the rest ends

    // The rest lasts 5 s; wave 2 then spawns at seconds 1 to 45.
    ASSERT_TRUE(StepUntil([&] { return !Game().bWaveWait(); }, 6 * 60));
    EXPECT_EQ(Ui().waveText(), "WAVE 2");
    ASSERT_TRUE(StepUntil([&] { return Game().bLastWave(); }, 50 * 60));
    StepUntil([&] { return Enemy().enemyCreateCount() >= 75; }, 120);
    EXPECT_EQ(Enemy().enemyCreateCount(), 30 + 45);

    ASSERT_TRUE(StepUntil([&] { return !Game().bWaveWait(); }, 6 * 60));
    EXPECT_EQ(Ui().waveText(), "BONUS WAVE");
    // Lost at the bonus wave's 31st second, not before; nothing spawns meanwhile.
    RunFor(30.5);
    EXPECT_FALSE(Game().bFinished());
    EXPECT_EQ(Enemy().enemyCreateCount(), 75);
    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 3 * 60));
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
    EXPECT_FALSE(Game().result().isSuccess);
    // Two regular waves, lost in the bonus wave: last wave 1.
    EXPECT_EQ(Game().recordedLastWave(), 1);
    ASSERT_NE(SaveData::dic_chapterClearedWave.Find(0), nullptr);
    EXPECT_EQ(SaveData::dic_chapterClearedWave.Find(0)->waveindex, 1);
}

}  // namespace

namespace {

// A hundred slimes, "0;0;...;0" with their levels.
std::string Slimes(int n) {
    std::string enemies, levels;
    for (int i = 0; i < n; ++i) {
        enemies += (i ? ";" : "") + std::string("0");
        levels += (i ? ";" : "") + std::string("0");
    }
    return enemies + "," + levels;
}

void KillAll(EnemyController& enemy) {
    for (EnemyTank* unit : enemy.enemyList()) unit->SetDead();
}

TEST_F(BattleSceneTest, VictorySavesEveryWaveAndPaysTheExperience) {
    SetChapter("1,1,0,0\n2,1,0,0\n");
    Enter();
    ASSERT_TRUE(WaitForPlay());
    const int expBefore = SaveData::baseData->userExp;
    // Killing wave 1's monster before the last wave is flagged ends nothing.
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCount() == 1; }));
    Step(2);
    KillAll(Enemy());
    Step(5);
    EXPECT_EQ(Game().gameState(), State::E_PLAY);
    ASSERT_TRUE(StepUntil([&] { return Game().bLastWave() && Enemy().enemyCount() == 1; }, 20 * 60));
    Step(2);
    KillAll(Enemy());
    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 120));
    EXPECT_EQ(Game().gameState(), State::E_SUC);
    EXPECT_TRUE(Game().result().isSuccess);
    EXPECT_EQ(Game().recordedLastWave(), 2);
    EXPECT_EQ(SaveData::dic_chapterClearedWave.Find(0)->waveindex, 2);
    const MonsterData& slime = *tables->dataTable->GetEnemies(0);
    EXPECT_EQ(Game().totalGainGold(), 2 * slime.gold);
    EXPECT_EQ(Game().result().totalGainGold, 2 * slime.gold);
    EXPECT_EQ(SaveData::baseData->userExp, expBefore + 2 * slime.exp);
}

TEST_F(BattleSceneTest, AHundredLivingMonstersLoseDuringTheWaveAndSaveTheWaveBefore) {
    SetChapter("1,1,0,0\n2,1," + Slimes(100) + "\n2,40,0,0\n");
    Enter();
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(StepUntil([&] { return Game().curWave() == 2 && !Game().bWaveWait(); }, 60 * 60));
    ASSERT_TRUE(StepUntil([&] { return Game().bPause(); }, 30 * 60));
    EXPECT_EQ(Enemy().enemyCount(), 100);
    EXPECT_EQ(Ui().monsterCountText(), "100/100");
    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 120));
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
    EXPECT_EQ(Game().recordedLastWave(), 1);
    EXPECT_EQ(SaveData::dic_chapterClearedWave.Find(0)->waveindex, 1);
    // The frozen battle spawns nothing more, and a late death does not undo the loss.
    RunFor(3);
    EXPECT_EQ(Enemy().enemyCreateCount(), 100);
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
}

TEST_F(BattleSceneTest, AcceptedContinueKillsHalfAndRestartsTheClockAtTwenty) {
    SetChapter("1,1," + Slimes(100) + "\n1,60,0,0\n");
    int offers = 0;
    Enter();
    Game().Del_ContinueOffer = [&] {
        ++offers;
        Game().OnEvent_Continue();
    };
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(StepUntil([&] { return Game().bPause(); }, 30 * 60));
    const int goldBefore = Game().totalGainGold();
    const std::int64_t spBefore = Game().spPoint();
    ASSERT_TRUE(StepUntil([&] { return !Game().bPause(); }, 120));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(Game().gameState(), State::E_PLAY);
    EXPECT_EQ(Enemy().enemyCount(), 50);
    const MonsterData& slime = *tables->dataTable->GetEnemies(0);
    EXPECT_EQ(Game().totalGainGold(), goldBefore + 50 * slime.gold);
    EXPECT_EQ(Game().spPoint(), spBefore + 50 * slime.sp);
    EXPECT_GE(Game().elapsedTime(), ConstValue::CONTINUETIME);
    EXPECT_LT(Game().elapsedTime(), ConstValue::CONTINUETIME + 0.1f);
    EXPECT_FALSE(Game().bFinished());
    // A second defeat goes straight to the result: the offer is made once per battle.
    Game().OnEventGameEnd(false);
    ASSERT_TRUE(StepUntil([&] { return Game().bFinished(); }, 120));
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(Game().gameState(), State::E_FAIL);
}

TEST_F(BattleSceneTest, PauseFreezesTheClockAndTheSpawnsUntilResumed) {
    SetChapter("1,1,0;0;0,0;0;0\n1,30,0,0\n");
    Enter();
    ASSERT_TRUE(WaitForPlay());
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCreateCount() == 1; }, 3 * 60));
    eng.Keys().PressKey(engine::KeyCode::Escape);  // the back key pauses
    Step();
    EXPECT_EQ(Game().gameState(), State::E_PAUSE);
    const float clock = Game().elapsedTime();
    RunFor(5);
    EXPECT_EQ(Game().elapsedTime(), clock);
    EXPECT_EQ(Enemy().enemyCreateCount(), 1);
    Game().PauseGame();
    EXPECT_EQ(Game().gameState(), State::E_PLAY);
    // The other two monsters of that second follow, about 0.1 s and two frames apart.
    ASSERT_TRUE(StepUntil([&] { return Enemy().enemyCreateCount() == 2; }, 60));
    int frames = 0;
    while (Enemy().enemyCreateCount() < 3 && frames < 60) {
        Step();
        ++frames;
    }
    EXPECT_EQ(Enemy().enemyCreateCount(), 3);
    // Six frames of 1/60 s make the 0.1 s; the frame after the spawn marks the unit ready.
    EXPECT_GE(frames, 7);
    EXPECT_LE(frames, 8);
}

}  // namespace
