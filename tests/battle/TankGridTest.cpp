// Buying, dropping, merging and boss hits on the tank grid, through the pointer path a player uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "battle/enemies/BossAttack.h"
#include "battle/tanks/BowTank.h"
#include "battle/tanks/SatelliteTank.h"
#include "engine/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "TankGridFixture.h"

using engine::Vec2;
using BOSS = BossAttack::BOSS_ATTACK_TYPE;
using STATE = TankBlock::E_TANKBLOCK_STATE;

namespace {

// True when the colour of each image found under the selected character equals white exactly, so a
// single image still greyed or red makes it false. A character with no images also counts as
// white, because the loop then finds nothing to object to.
bool TintedWhite(const MyTank& body) {
    for (engine::Image* image : body.selectedCharacter->GetComponentsInChildren<engine::Image>(true))
        if (!(image->GetColor() == engine::Color::White())) return false;
    return true;
}

}  // namespace

// The 5 x 3 grid takes 15 purchases and the sixteenth is refused. Which block a purchase picks is
// left open: the test checks the filled grid as a whole, not the order of filling.
TEST_F(TankGridFixture, PurchasesFillTheFreeBlocksWithNewSerialsUntilNoneIsFree) {
    Own(kCannon);
    std::vector<int> serials;
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(grid->CreateMyTank(kCannon)) << "purchase " << i;
    EXPECT_FALSE(grid->CreateMyTank(kCannon));
    EXPECT_EQ(HoldersOnGrid(), 15);
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(Block(c, r).tankblockState(), STATE::E_FULL);
            serials.push_back(Info(c, r)->tankUniqIndex);
            EXPECT_EQ(Info(c, r)->tankMergeLv, 0);
        }
    // The blocks are read column by column, which need not be the order of purchase. Once sorted,
    // entry i must be i + 1, so the serials are exactly 1 to 15 with no gap and no duplicate.
    std::sort(serials.begin(), serials.end());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(serials[static_cast<std::size_t>(i)], i + 1);
}

// The grid is filled first so that the block hit by the rock is the one block without a tank. A
// refused purchase can then be put down to the rock and not to some other choice of block.
TEST_F(TankGridFixture, AFallenRockDestroysItsTankAndRefusesPurchasesForSixtyBattleSeconds) {
    Own(kCannon);
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(grid->CreateMyTank(kCannon));
    std::vector<int> attacked;
    grid->Del_TankAttacked = [&](int kind) { attacked.push_back(kind); };

    grid->BossAttackMyTank(BOSS::E_FALLEN_ROCK, 0, &Block(3, 2), nullptr);
    EXPECT_EQ(attacked, std::vector<int>{kCannon});
    EXPECT_EQ(Block(3, 2).myTank(), nullptr);
    // The block state and the boss effect are separate: the block reads E_EMPTY while the rock
    // still lies on it. Code that looks for a free block by its state alone would put a tank under
    // the rock.
    EXPECT_EQ(Block(3, 2).tankblockState(), STATE::E_EMPTY);
    EXPECT_EQ(Block(3, 2).curBossAttackType(), BOSS::E_FALLEN_ROCK);
    EXPECT_FALSE(grid->CreateMyTank(kCannon)) << "the only empty block lies under the rock";

    // RunFor counts 60 frames to the second, so this runs 3570 frames and the next call 60 more.
    // The two checks stand at 59.5 and 60.5 seconds, on either side of the 60 second limit,
    // without depending on the exact frame of release.
    RunFor(59.5);
    EXPECT_FALSE(grid->CreateMyTank(kCannon));
    RunFor(1.0);
    EXPECT_EQ(Block(3, 2).curBossAttackType(), BOSS::E_NONE);
    EXPECT_TRUE(grid->CreateMyTank(kCannon));
}

// Merge levels count from 0, so two tanks with tankMergeLv 2 must leave one with 3. The callbacks
// are attached after both tanks are placed, which keeps the recorded events to those of the drag.
TEST_F(TankGridFixture, TwoEqualTanksDraggedTogetherMergeIntoOneOfTheNextLevel) {
    Own(kCannon);
    Place(Kind(kCannon), 0, 0, 2);  // shown as level 3
    Place(Kind(kCannon), 3, 1, 2);
    std::vector<int> merged;
    std::vector<MyTank*> selected;
    grid->Del_TankMerge = [&](int kind) { merged.push_back(kind); };
    grid->Del_TankSelected = [&](MyTank* t) { selected.push_back(t); };

    Drag(0, 0, 3, 1);

    EXPECT_EQ(Block(0, 0).myTank(), nullptr);
    EXPECT_EQ(Block(0, 0).tankblockState(), STATE::E_EMPTY);
    ASSERT_NE(Info(3, 1), nullptr);
    EXPECT_EQ(Info(3, 1)->tankMergeLv, 3);
    EXPECT_EQ(HoldersOnGrid(), 1);
    EXPECT_EQ(merged, std::vector<int>{kCannon});
    // Only the last notification is compared, since the press may report the picked tank first.
    // What counts is that the sequence ends with a null selection.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), nullptr) << "the merge deselects on the HUD";
    EXPECT_FALSE(grid->duplicateTank()->Owner().ActiveSelf());
    EXPECT_TRUE(TintedWhite(*Body(3, 1)));
}

// One drop from block (1, 1) onto block (3, 1). The target fields describe a tank placed there
// beforehand; with rock set, the test itself places a tank on the target and destroys it, so
// targetKind stays -1.
struct DropCase {
    const char* name;
    int targetKind;  // -1: empty block
    int targetMerge;
    int movingMerge;
    bool rock;
    bool expectMoved;  // the tank now stands on the target block
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class TankDropTest : public TankGridFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TankDropTest, ADropMovesOrReturnsButNeverSwaps) {
    const DropCase& c = GetParam();
    Own(kCannon);
    Own(kBow);
    MyTankParent& moving = Place(Kind(kCannon), 1, 1, c.movingMerge);
    // The serial is read before the drag and identifies the tank afterwards, whichever block it
    // ends up on. Kind and level could not do that when both tanks are cannons.
    const int movingSerial = moving.myTankBody()->tankinfo()->tankUniqIndex;
    int targetSerial = -1;
    if (c.targetKind >= 0) targetSerial = Place(Kind(c.targetKind), 3, 1, c.targetMerge).myTankBody()->tankinfo()->tankUniqIndex;
    // A bow is placed first so that the rock has a tank to destroy. The target is then empty but
    // still under the rock, and targetSerial stays -1, which sends the later check to the branch
    // that expects no tank there.
    if (c.rock) {
        Place(Kind(kBow), 3, 1);
        grid->BossAttackMyTank(BOSS::E_FALLEN_ROCK, 0, &Block(3, 1), nullptr);
    }
    int merges = 0;
    grid->Del_TankMerge = [&](int) { ++merges; };

    Drag(1, 1, 3, 1);

    EXPECT_EQ(merges, 0);
    // A refused drop must leave both sides as they were: the moving tank back on its block with
    // its serial and level, and the target with its own tank, or still empty. Checking both
    // serials also rules out a swap.
    if (c.expectMoved) {
        EXPECT_EQ(Block(1, 1).myTank(), nullptr);
        ASSERT_NE(Info(3, 1), nullptr);
        EXPECT_EQ(Info(3, 1)->tankUniqIndex, movingSerial);
    } else {
        ASSERT_NE(Info(1, 1), nullptr);
        EXPECT_EQ(Info(1, 1)->tankUniqIndex, movingSerial);
        EXPECT_EQ(Info(1, 1)->tankMergeLv, c.movingMerge);
        if (targetSerial >= 0) {
            EXPECT_EQ(Info(3, 1)->tankUniqIndex, targetSerial);
            EXPECT_EQ(Info(3, 1)->tankMergeLv, c.targetMerge);
        } else {
            EXPECT_EQ(Block(3, 1).myTank(), nullptr);
        }
    }
    // The holder's object must hang under the block it stands on, not merely be recorded there.
    // The reference is still good here because no case merges or destroys the moving tank.
    EXPECT_EQ(moving.Owner().Parent(), c.expectMoved ? &Block(3, 1).Owner() : &Block(1, 1).Owner());
}

// The top level case uses two tanks equal in kind and level, which would otherwise merge; at
// MAX_MERGE there is no next level, so the drop is refused. Each name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drops, TankDropTest,
    ::testing::Values(DropCase{"EmptyBlock", -1, 0, 0, false, true},
                      DropCase{"OtherKind", kBow, 0, 0, false, false},
                      DropCase{"SameKindOtherLevel", kCannon, 1, 0, false, false},
                      DropCase{"BothAtTheTopLevel", kCannon, ConstValue::MAX_MERGE, ConstValue::MAX_MERGE, false, false},
                      DropCase{"FallenRock", -1, 0, 0, true, false}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The pointer first goes 100 units away so that a real drag begins, then returns to 20, 10 from
// the press point, over the same block. Without the first move this would test a mere press.
TEST_F(TankGridFixture, ADropOnItsOwnBlockChangesNothing) {
    Own(kCannon);
    MyTankParent& holder = Place(Kind(kCannon), 2, 1);
    const engine::Vec2 at = PointOf(2, 1);
    eng.Pointer().Press(at);
    Step();
    eng.Pointer().Move(at + Vec2{100, 0});
    Step();
    EXPECT_TRUE(grid->duplicateTank()->Owner().ActiveSelf());
    eng.Pointer().Move(at + Vec2{20, 10});
    Step();
    eng.Pointer().Release(at + Vec2{20, 10});
    Step();
    EXPECT_EQ(Block(2, 1).myTank(), &holder);
    EXPECT_EQ(HoldersOnGrid(), 1);
    EXPECT_FALSE(grid->duplicateTank()->Owner().ActiveSelf());
}

// The distance counts from the press point, not along the path. Each position used is exactly 40
// units from it, while the step from (40, 0) to (0, 40) is about 56.6 units long; a threshold
// measured between moves would start a drag here.
TEST_F(TankGridFixture, APressThatMovesFortyPixelsOrLessOnlySelects) {
    Own(kCannon);
    MyTankParent& holder = Place(Kind(kCannon), 1, 0);
    std::vector<MyTank*> selected;
    grid->Del_TankSelected = [&](MyTank* t) { selected.push_back(t); };
    const engine::Vec2 at = PointOf(1, 0);

    eng.Pointer().Press(at);
    Step();
    eng.Pointer().Move(at + Vec2{40, 0});
    Step();
    EXPECT_FALSE(grid->duplicateTank()->Owner().ActiveSelf());
    eng.Pointer().Move(at + Vec2{0, 40});
    Step();
    eng.Pointer().Release(at + Vec2{-40, 0});
    Step();

    // Comparing the whole list also proves that the tank is reported once and that no null
    // selection follows the release.
    EXPECT_EQ(selected, std::vector<MyTank*>{holder.myTankBody()});
    EXPECT_EQ(Block(1, 0).myTank(), &holder);
    EXPECT_EQ(Block(2, 0).myTank(), nullptr);
}

// The first row holds the dragged cannon, an equal cannon, a cannon one level higher and a bow, so
// columns 2 and 3 each differ from the dragged tank in one way, by level and by kind.
TEST_F(TankGridFixture, DuringADragOtherKindsAndLevelsAreGreyedAndTheTintsComeBackAfterTheDrop) {
    Own(kCannon);
    Own(kBow);
    Place(Kind(kCannon), 0, 0);
    Place(Kind(kCannon), 1, 0);
    Place(Kind(kCannon), 2, 0, 1);
    Place(Kind(kBow), 3, 0);
    const engine::Vec2 at = PointOf(0, 0);
    eng.Pointer().Press(at);
    Step();
    eng.Pointer().Move(at + Vec2{0, -60});
    Step();
    // The body is looked up again on each call, and its first image stands for the whole tank. The
    // check after the drop goes through all the images instead.
    auto colour = [&](int c) { return Body(c, 0)->selectedCharacter->GetComponentInChildren<engine::Image>()->GetColor(); };
    EXPECT_EQ(colour(0), engine::Color::White());
    EXPECT_EQ(colour(1), engine::Color::White()) << "an equal tank stays lit";
    EXPECT_EQ(colour(2), ConstValue::DISABLE_COLOR);
    EXPECT_EQ(colour(3), ConstValue::DISABLE_COLOR);
    eng.Pointer().Release(PointOf(4, 2));
    Step();
    // The dragged tank has moved from column 0 to block (4, 2), so index 0 is read there and the
    // other three stay in the first row.
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(TintedWhite(*Body(c == 0 ? 4 : c, c == 0 ? 2 : 0))) << c;
}

// Two causes of a red duplicate are checked in a single drag. The bow on (4, 2) is there to be
// destroyed by the rock, which leaves an empty block that still refuses a drop.
TEST_F(TankGridFixture, DraggingOverAnOutAreaOrAFallenRockTintsTheDuplicateRedUntilItLeaves) {
    Own(kCannon);
    Own(kBow);
    engine::SceneObject& out = canvas->CreateChild("OutArea_Top");
    out.GetTransform().SetLocalPosition({0, 520, 0});
    out.AddComponent<engine::BoxCollider2D>(Vec2{720, 200});
    Place(Kind(kCannon), 0, 0);
    Place(Kind(kBow), 4, 2);
    grid->BossAttackMyTank(BOSS::E_FALLEN_ROCK, 0, &Block(4, 2), nullptr);
    auto duplicateColour = [&] {
        return grid->duplicateTank()->myTankBody()->selectedCharacter->GetComponentInChildren<engine::Image>()->GetColor();
    };
    const engine::Color red{1, 0, 0, 1};

    eng.Pointer().Press(PointOf(0, 0));
    Step();
    eng.Pointer().Move(PointOf(0, 0) + Vec2{60, 0});
    Step();
    ASSERT_TRUE(grid->duplicateTank()->Owner().ActiveSelf());
    EXPECT_EQ(duplicateColour(), engine::Color::White());
    // Red and white alternate, so each red point but the last is followed by one that must clear
    // the tint. The list ends on the rock so that the release happens there. The first entry
    // spells out std::pair because the element type is deduced from it; the bare braces after it
    // could not supply one.
    for (auto [point, expected] : {std::pair{Vec2{360, 1160}, red}, {PointOf(2, 1), engine::Color::White()},
                                   {PointOf(4, 2), red}, {PointOf(3, 2), engine::Color::White()}, {PointOf(4, 2), red}}) {
        eng.Pointer().Move(point);
        Step();
        EXPECT_EQ(duplicateColour(), expected) << point.x << "," << point.y;
    }
    eng.Pointer().Release(PointOf(4, 2));
    Step();
    EXPECT_NE(Block(0, 0).myTank(), nullptr) << "the rock refuses the drop";
    EXPECT_EQ(Block(4, 2).myTank(), nullptr);
}

// Jelly is recorded on the block and on the tank's body, and shown by a child object of the block.
// Freeing the tank must undo all three, so each is checked after the merge.
TEST_F(TankGridFixture, AJelliedTankCannotBeDraggedButAnEqualTankDroppedOnItMergesAndFreesIt) {
    Own(kCannon);
    Place(Kind(kCannon), 1, 1);
    Place(Kind(kCannon), 4, 2);
    grid->BossAttackMyTank(BOSS::E_JELLY, 0, &Block(1, 1), nullptr);
    ASSERT_EQ(Block(1, 1).curBossAttackType(), BOSS::E_JELLY);
    int selections = 0;
    grid->Del_TankSelected = [&](MyTank*) { ++selections; };

    // The target (3, 0) is empty, so a drag that did start would move the tank there. The count
    // stays 0 because the press itself is ignored.
    Drag(1, 1, 3, 0);
    EXPECT_EQ(selections, 0) << "a jellied tank ignores presses";
    EXPECT_NE(Block(1, 1).myTank(), nullptr);
    EXPECT_EQ(Block(3, 0).myTank(), nullptr);
    EXPECT_EQ(Body(1, 1)->_bossAttackType, BOSS::E_JELLY);

    // The free tank is dragged onto the jellied one, so the press lands on a tank that can be
    // picked up. The result stays on (1, 1) with tankMergeLv raised from 0 to 1.
    Drag(4, 2, 1, 1);
    ASSERT_NE(Info(1, 1), nullptr);
    EXPECT_EQ(Info(1, 1)->tankMergeLv, 1);
    EXPECT_EQ(Block(1, 1).curBossAttackType(), BOSS::E_NONE);
    EXPECT_EQ(Body(1, 1)->_bossAttackType, BOSS::E_NONE);
    EXPECT_FALSE(Block(1, 1).Owner().FindChild("BossAttackType")->ActiveSelf());

    // Freed, it can be dragged again.
    Drag(1, 1, 3, 0);
    EXPECT_NE(Block(3, 0).myTank(), nullptr);
}

// A plain TEST with its own field gives each kind of hit a new engine and grid. The field is
// destroyed at the end of each pass and restores the saved inventory before the next pass saves it
// again.
TEST(TankGridDragTest, ABossHitOnTheTankBeingDraggedCancelsTheDrop) {
    for (BOSS hit : {BOSS::E_JELLY, BOSS::E_FALLEN_ROCK, BOSS::E_CHANGE}) {
        SCOPED_TRACE(static_cast<int>(hit));
        TankGridField f;
        f.Own(kCannon);
        MyTankParent& moving = f.Place(f.Kind(kCannon), 0, 0);
        // An equal tank waits on the target block. If the hit did not cancel the drag, the release
        // there would merge the two and raise this tank's level to 1.
        f.Place(f.Kind(kCannon), 2, 0);
        const engine::Vec2 from = f.PointOf(0, 0);
        f.eng.Pointer().Press(from);
        f.Step();
        f.eng.Pointer().Move(from + Vec2{60, 0});
        f.Step();
        ASSERT_TRUE(f.grid->duplicateTank()->Owner().ActiveSelf());

        TankInfoPtr changed;
        // The replacement keeps the same kind and serial, so the tank could still merge after the
        // change. Only a cancelled drag explains why it does not. The other two hits take no
        // replacement and pass null.
        if (hit == BOSS::E_CHANGE)
            changed = std::make_shared<TankInfo>(f.Kind(kCannon), moving.myTankBody()->tankinfo()->tankUniqIndex);
        f.grid->BossAttackMyTank(hit, 0, &f.Block(0, 0), changed);
        EXPECT_FALSE(f.grid->duplicateTank()->Owner().ActiveSelf());

        // The pointer is still down after the hit, so the gesture is finished as a player would
        // finish it. The two frames at the end leave time for a kind change, which shows one frame
        // late.
        f.eng.Pointer().Move(f.PointOf(2, 0));
        f.Step();
        f.eng.Pointer().Release(f.PointOf(2, 0));
        f.Step(2);
        ASSERT_NE(f.Info(2, 0), nullptr);
        EXPECT_EQ(f.Info(2, 0)->tankMergeLv, 0) << "no merge happened";
        // Jelly and a kind change leave a tank on the block; a fallen rock destroys it.
        EXPECT_EQ(f.Block(0, 0).myTank() != nullptr, hit != BOSS::E_FALLEN_ROCK);
        EXPECT_TRUE(TintedWhite(*f.Body(2, 0)));
        EXPECT_FALSE(f.grid->duplicateTank()->Owner().ActiveSelf());
    }
}

// The replacement info carries the old serial and merge level, while the kind alone differs. The
// holder must be the same object before and after; it is the body inside it that becomes a
// different class.
TEST_F(TankGridFixture, ABossChangeKeepsTheHolderAndMergeLevelAndShowsTheNewKindOneFrameLater) {
    Own(kCannon);
    Own(kBow);
    MyTankParent& holder = Place(Kind(kCannon), 2, 2, 4);
    const int serial = holder.myTankBody()->tankinfo()->tankUniqIndex;
    auto changed = std::make_shared<TankInfo>(Kind(kBow), serial);
    changed->tankMergeLv = 4;

    grid->BossAttackMyTank(BOSS::E_CHANGE, 0, &Block(2, 2), changed);
    // Unlike a rock or jelly, a kind change leaves no lasting effect on the block, so the type is
    // none again as soon as the call returns.
    EXPECT_EQ(Block(2, 2).curBossAttackType(), BOSS::E_NONE);
    Step();
    ASSERT_NE(Info(2, 2), nullptr);
    EXPECT_EQ(Block(2, 2).myTank(), &holder);
    EXPECT_EQ(Info(2, 2)->tankBaseData.tankindex, kBow);
    EXPECT_EQ(Info(2, 2)->tankMergeLv, 4);
    EXPECT_EQ(Info(2, 2)->tankUniqIndex, serial);
    EXPECT_NE(dynamic_cast<BowTank*>(Body(2, 2)), nullptr);
    // The badge shows the merge level counted from 1, so tankMergeLv 4 reads as 5.
    EXPECT_EQ(holder.Owner().FindPath("ClassBG/TankClass")->GetComponent<engine::Text>()->GetText(), "5");
}

TEST_F(TankGridFixture, AResetEmptiesTheGridClearsBossEffectsAndRestartsSerials) {
    Own(kCannon);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(grid->CreateMyTank(kCannon));
    std::vector<TankBlock*> full = grid->GetActiveTankBlock();
    ASSERT_EQ(full.size(), 6u);
    // Three different leftovers are set up before the reset: a block under a rock without its
    // tank, a jellied tank and a block marked as a boss target. The reset has to clear them all
    // along with the remaining tanks.
    grid->BossAttackMyTank(BOSS::E_FALLEN_ROCK, 0, full[0], nullptr);
    grid->BossAttackMyTank(BOSS::E_JELLY, 0, full[1], nullptr);
    full[2]->BecomeBossTarget(true, 0);

    bool done = false;
    // The lambda captures nothing and takes the grid and the flag as parameters. A coroutine keeps
    // its parameters in its own frame, but captures live in the lambda object, a temporary that is
    // gone once this statement ends. Both parameters are references, so what they refer to must
    // outlive the routine.
    grid->StartRoutine([](MyTankController& g, bool& flag) -> engine::Routine {
        co_await g.ResetGame();
        flag = true;
    }(*grid, done));
    // The reset may take several frames, so the loop steps until the flag is set and gives up
    // after 30. The assertion then reports a reset that never finishes instead of hanging.
    for (int i = 0; i < 30 && !done; ++i) Step();
    ASSERT_TRUE(done);

    EXPECT_EQ(HoldersOnGrid(), 0);
    EXPECT_TRUE(grid->GetActiveTankBlock().empty());
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(Block(c, r).curBossAttackType(), BOSS::E_NONE);
            EXPECT_FALSE(Block(c, r).Owner().FindChild("TargetImage")->ActiveSelf());
        }
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(grid->CreateMyTank(kCannon)) << "every block is free again";
    std::vector<int> serials;
    for (TankBlock* b : grid->GetActiveTankBlock()) serials.push_back(b->myTank()->myTankBody()->tankinfo()->tankUniqIndex);
    EXPECT_EQ(*std::min_element(serials.begin(), serials.end()), 1);
    EXPECT_LE(grid->freeTankArea()->ChildCount(), 6u) << "holders are reused";
}

// A block of the 5 x 3 grid has 3 neighbours in a corner, 5 along an edge and 8 inside. Block (0,
// 1), for example, touches (0, 0), (0, 2), (1, 0), (1, 1) and (1, 2).
struct NeighbourCase {
    int column, row;
    std::size_t neighbours;
};

class BuffNeighbourTest : public TankGridFixture, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(BuffNeighbourTest, ABuffTankHearsOfEveryBlockAroundIt) {
    Own(kCannon);
    Own(kSatellite);
    const NeighbourCase& n = GetParam();
    // All the other blocks get a cannon, so the number of tanks around the giver equals the number
    // of blocks around it. The giver goes in last, and the broadcast at the end of its placement
    // sees the full grid.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r)
            if (c != n.column || r != n.row) Place(Kind(kCannon), c, r);
    Place(Kind(kSatellite), n.column, n.row);
    auto* giver = dynamic_cast<SatelliteTank*>(Body(n.column, n.row));
    ASSERT_NE(giver, nullptr);
    EXPECT_EQ(giver->_buff_TargetTankList.size(), n.neighbours);
}

INSTANTIATE_TEST_SUITE_P(Places, BuffNeighbourTest,
                         ::testing::Values(NeighbourCase{0, 0, 3}, NeighbourCase{4, 2, 3}, NeighbourCase{2, 0, 5},
                                           NeighbourCase{0, 1, 5}, NeighbourCase{2, 1, 8}),
                         [](const ::testing::TestParamInfo<NeighbourCase>& info) {
                             return "Column" + std::to_string(info.param.column) + "Row" + std::to_string(info.param.row);
                         });

// Shares add up on the base attack and do not compound: one giver makes 30 into 36, two make it 30
// x 1.4 = 42, where compounding would give 43.2.
TEST_F(TankGridFixture, BuffGiversAddUpAndASoldGiverTakesItsShareAtOnce) {
    Own(kCannon);
    Own(kSatellite);
    const TankBaseData cannon = Kind(kCannon);  // attack 30 at level 1
    Place(cannon, 1, 1);
    Place(cannon, 3, 1);
    EXPECT_EQ(Body(1, 1)->attackDamage(), 30);

    Place(Kind(kSatellite), 2, 1);  // 20 % at level 1 for both neighbours
    EXPECT_EQ(Body(1, 1)->attackDamage(), 36);
    EXPECT_EQ(Body(3, 1)->attackDamage(), 36);

    Place(Kind(kSatellite), 2, 2);  // the second giver reaches (1, 1) and (3, 1) too
    EXPECT_EQ(Body(1, 1)->attackDamage(), 42);
    EXPECT_EQ(Body(3, 1)->attackDamage(), 42);

    // Every broadcast shows the buff again on the same effect object.
    MyTankParent& buffed = *Block(1, 1).myTank();
    int glows = 0;
    for (std::size_t i = 0; i < buffed.Owner().ChildCount(); ++i)
        glows += buffed.Owner().Child(i)->Name() == "glow_buff" ? 1 : 0;
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(buffed.dic_MybuffEffect.size(), 1u);

    // No frame is stepped between the removal and the checks, so RemoveMyTank has to bring the
    // neighbours' buffs up to date before it returns.
    grid->RemoveMyTank(Body(2, 1));
    EXPECT_EQ(Body(1, 1)->attackDamage(), 36);
    EXPECT_EQ(Body(3, 1)->attackDamage(), 36);

    // Moving a tank away from the last giver drops its buff as well.
    Drag(1, 1, 0, 0);
    ASSERT_NE(Body(0, 0), nullptr);
    // The remaining giver stands on (2, 2). Block (1, 1) touched it diagonally, but (0, 0) is two
    // columns away, so the attack is back at its base value.
    EXPECT_EQ(Body(0, 0)->attackDamage(), 30);
}

namespace {

// Every tank on the grid holds exactly one share from each buff giver around it, of the giver's
// current value, and nothing else.
::testing::AssertionResult BuffsMatchTheGrid(TankGridField& f) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) {
            MyTank* body = f.Body(c, r);
            if (!body) continue;
            // Shares are keyed by the giver's serial, so two givers of equal value remain two
            // entries and one cannot stand in for the other.
            std::map<int, float> expected;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    // The tank's own block and positions off the grid are skipped before Body is
                    // called, because Body dereferences the block it looks up.
                    if ((dc == 0 && dr == 0) || c + dc < 0 || c + dc > 4 || r + dr < 0 || r + dr > 2) continue;
                    const MyTank* giver = f.Body(c + dc, r + dr);
                    const TankInfoPtr& info = giver ? giver->tankinfo() : nullptr;
                    if (info && info->tankBaseData.bulletTypeA == BULLET_TYPE::BUFF_ATTACK)
                        expected[info->tankUniqIndex] = info->BuffValue();
                }
            std::map<int, float> held;
            // Shares from one giver are summed, so a share held twice comes out at double the
            // value and fails the comparison. Other buff types are left out and create no entry.
            for (const auto& [uniq, list] : body->dic_Buff)
                for (const BuffData& buff : list)
                    if (buff.bulletType == BULLET_TYPE::BUFF_ATTACK) held[uniq] += buff.buffValue;
            // Serials and values must both match exactly. The message gives only the two counts,
            // so equal counts in a failure mean that a serial or a value differs.
            if (held != expected)
                return ::testing::AssertionFailure() << "block (" << c << ", " << r << ") holds " << held.size()
                                                     << " shares, the grid gives it " << expected.size();
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(TankGridFixture, EveryPlacementMoveMergeRefusedDropAndKindChangeEndsWithTheGridsBuffs) {
    Own(kCannon);
    Own(kBow);
    Own(kSatellite);
    // The giver on (2, 1) reaches the cannons on (1, 1) and (3, 1). The bow on (0, 1) and the
    // cannon on (4, 0) are two columns away and start without a buff.
    Place(Kind(kSatellite), 2, 1);
    Place(Kind(kCannon), 1, 1);
    Place(Kind(kCannon), 3, 1);
    Place(Kind(kBow), 0, 1);
    Place(Kind(kCannon), 4, 0);
    ASSERT_TRUE(BuffsMatchTheGrid(*this)) << "placements";

    Drag(1, 1, 0, 1);  // a cannon onto a bow: refused, put back beside the giver
    ASSERT_NE(Body(1, 1), nullptr);
    EXPECT_TRUE(BuffsMatchTheGrid(*this)) << "refused drop";
    // Both are cannons of the same level and (4, 0) is out of the giver's reach, so the buff alone
    // can make the difference.
    EXPECT_GT(Body(1, 1)->attackDamage(), Body(4, 0)->attackDamage()) << "the put-back tank fights buffed";

    Drag(4, 0, 3, 1);  // a merge beside the giver
    EXPECT_TRUE(BuffsMatchTheGrid(*this)) << "merge";
    Drag(2, 1, 2, 2);  // the giver moves down a row
    EXPECT_TRUE(BuffsMatchTheGrid(*this)) << "move";

    // A kind change as a boss makes it: the boss broadcasts a frame later, before the changed
    // holders have taken their new kinds.
    auto changeAll = [](TankGridField& f, std::vector<std::pair<TankBlock*, int>> changes) -> engine::Routine {
        // The list is taken by value so that the coroutine frame owns it across the wait below.
        // The serial and merge level are copied out of the old info before the attack, which may
        // replace that info.
        for (auto& [block, kind] : changes) {
            const TankInfo* old = block->myTank()->myTankBody()->tankinfo().get();
            auto info = std::make_shared<TankInfo>(f.Kind(kind), old->tankUniqIndex);
            info->tankMergeLv = old->tankMergeLv;
            f.grid->BossAttackMyTank(BOSS::E_CHANGE, 0, block, info);
        }
        co_await engine::NextFrame{};
        f.grid->BroadcastBuffInfo();
    };
    // The giver becomes a cannon, a cannon beside it a giver, the bow a cannon.
    grid->StartRoutine(changeAll(*this, {{&Block(2, 2), kCannon}, {&Block(1, 1), kSatellite}, {&Block(0, 1), kCannon}}));
    // Two frames cover both the kind change, which shows a frame late, and the broadcast made
    // after the wait.
    Step(2);
    ASSERT_EQ(Info(1, 1)->tankBaseData.tankindex, kSatellite);
    EXPECT_TRUE(BuffsMatchTheGrid(*this)) << "kind change";
    EXPECT_FALSE(Body(0, 1)->dic_Buff.empty()) << "the changed bow sits beside the new giver";
}

TEST_F(TankGridFixture, AMergeLevelShowsAsStarsAndABadgeColourNotOnlyAsADigit) {
    Own(kCannon);
    // Counts the active stars, not the children, as a row may hold stars that are switched off. A
    // holder without a star row counts as 0.
    auto shown = [](MyTankParent& holder) {
        int stars = 0;
        engine::SceneObject* row = holder.Owner().FindChild(MyTank::kLevelStars);
        for (std::size_t i = 0; row && i < row->ChildCount(); ++i) stars += row->Child(i)->ActiveSelf() ? 1 : 0;
        return stars;
    };
    auto badge = [](MyTankParent& holder) { return holder.Owner().FindChild("ClassBG")->GetComponent<engine::Image>()->GetColor(); };
    MyTankParent& one = Place(Kind(kCannon), 0, 0, 0);
    MyTankParent& three = Place(Kind(kCannon), 1, 0, 2);
    EXPECT_EQ(shown(one), 1);
    EXPECT_EQ(shown(three), 3);
    EXPECT_FALSE(badge(one) == badge(three));
    Place(Kind(kCannon), 2, 0, 2);
    // The tank on (2, 0) is the one dragged, so the holder on (1, 0) survives the merge and the
    // reference to it is still good. Its tankMergeLv goes from 2 to 3, shown as 4 stars, and
    // LevelColor likewise takes the shown level, 4.
    Drag(2, 0, 1, 0);  // two of level 3 make one of level 4
    EXPECT_EQ(shown(three), 4);
    EXPECT_TRUE(badge(three) == MyTank::LevelColor(4));
}
