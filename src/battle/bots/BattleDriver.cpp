/*
 * Plays a battle by pointer gestures on behalf of a bot. The bot's calls turn a button or a grid
 * cell into a canvas point and queue steps, and Update feeds those to the pointer one per frame.
 * The bot is asked again only once the queue is empty; outside play, the driver can close the
 * popups that end a battle. Start hooks the battle's events to keep counts, and the read methods
 * give the bot its view of money, deck and grid. Without the controllers they need, gestures are
 * dropped and reads come back empty or zero.
 */
#include "battle/bots/BattleDriver.h"

#include <algorithm>
#include <cassert>

#include "battle/bots/BattleBot.h"
#include "battle/enemies/EnemyController.h"
#include "battle/enemies/EnemyTank.h"
#include "battle/GameController.h"
#include "battle/tanks/GridStamp.h"
#include "battle/tanks/MyTank.h"
#include "battle/tanks/MyTankController.h"
#include "battle/tanks/MyTankParent.h"
#include "battle/popups/Popup_Continue.h"
#include "battle/popups/Popup_Levelup.h"
#include "battle/popups/Popup_Result.h"
#include "battle/tanks/TankBlock.h"
#include "battle/hud/TankUpgradeButton.h"
#include "battle/hud/UIController.h"
#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/SceneObject.h"
#include "engine/ui/UiTree.h"
#include "player/SaveData.h"
#include "shell/MainController.h"
#include "ui/PopupController.h"

using engine::SceneObject;
using engine::Vec2;

namespace {
// A press must travel past the holder's drag threshold before it counts as a drag.
constexpr float kDragLead = 60.0f;
}  // namespace

BattleDriver::BattleDriver() = default;
// Deleting the bot through its unique_ptr needs the complete BattleBot type, which is included
// here.
BattleDriver::~BattleDriver() = default;

// Takes ownership and destroys the previous bot, so it must not be called from inside that bot's
// Act. Steps already queued still play, and null leaves the driver without a bot.
void BattleDriver::SetBot(std::unique_ptr<BattleBot> bot) { _bot = std::move(bot); }

// Each hook copies the handler present now and calls it from a new one. The battle must therefore
// have set its handlers before this runs, since a later assignment would drop the counting. Run it
// once per battle: a second call would wrap the hooks again and count each boss and merge twice.
void BattleDriver::Start() {
    // Count what the battle reports, after the battle's own handlers.
    engine::Ref<BattleDriver> self(this);
    if (EnemyController* enemy = EnemyController::instance.Get()) {
        auto died = enemy->Del_EnemyDied;
        enemy->Del_EnemyDied = [self, died](EnemyTank* dead) {
            // Read before the battle's handler runs, so the count does not depend on what that
            // handler does to the enemy.
            const bool boss = dead && dead->bBoss();
            died(dead);
            if (self && boss) self->NoteBossKilled();
        };
        auto count = enemy->Del_EnemyCountRefresh;
        enemy->Del_EnemyCountRefresh = [self, count](int n) {
            count(n);
            // Keeps the peak, not the current number: counts of 5, 9 and 7 leave 9.
            if (self && n > self->_maxMonsters) self->_maxMonsters = n;
        };
    }
    if (MyTankController* grid = MyTankController::instance.Get()) {
        auto merged = grid->Del_TankMerge;
        grid->Del_TankMerge = [self, merged](int kind) {
            if (merged) merged(kind);
            // The hook can outlive the driver, so self is tested before it is used.
            if (self) self->NoteMerge();
        };
    }
}

void BattleDriver::Update() {
    // Queued steps come before any decision, so a gesture is never interrupted by a new one from
    // the bot or a popup.
    if (!_steps.empty()) {
        const Step step = _steps.front();
        _steps.pop_front();
        engine::PointerInput& pointer = engine::Engine::Current().Pointer();
        switch (step.kind) {
            case StepKind::Press: pointer.Press(step.point); break;
            case StepKind::Move: pointer.Move(step.point); break;
            case StepKind::Release: pointer.Release(step.point); break;
            case StepKind::Wait: break;
        }
        return;
    }
    // The popup branch is not reached in a frame where the bot acts, even if it queued nothing.
    if (_bot && InBattle()) {
        _bot->Act(*this);
        return;
    }
    if (_answerEndPopups) AnswerEndPopup();
}

// Returns true only when a click has been queued. False covers no popup, one of another type, one
// still busy and a hidden button; Update simply tries again in a later frame.
bool BattleDriver::AnswerEndPopup() {
    PopupController* popups = PopupController::instance.Get();
    PopupBase* top = popups ? popups->CurPopupOpen() : nullptr;
    if (!top || top->IsSaving()) return false;
    const char* path = nullptr;
    bool claim = false;
    if (dynamic_cast<Popup_Continue*>(top)) {
        path = Popup_Continue::kCloseButtonPath;
    } else if (dynamic_cast<Popup_Levelup*>(top)) {
        path = Popup_Levelup::kClosePath;
    } else if (auto* result = dynamic_cast<Popup_Result*>(top)) {
        // A claim before the save or while the bar fills would leave a level-up opening over the lobby.
        if (result->isNetworking || result->IsGainingExp() || result->IsLevelupPopupOpen()) return false;
        path = Popup_Result::kClaimPath;
        claim = true;
    }
    SceneObject* button = path ? top->Owner().FindPath(path) : nullptr;
    if (!button || !button->ActiveInHierarchy()) return false;
    Click(engine::UiTree::CanvasRect(*button).Center());
    // Set when the click is queued, which is before the pointer has played it.
    if (claim) _claimPressed = true;
    return true;
}

// Press and release fall in separate frames. A bot that clicks in frame 0 has its steps played in
// frames 1 to 3 and is asked again in frame 4 at the earliest.
void BattleDriver::Click(Vec2 point) {
    _steps.push_back({StepKind::Press, point});
    _steps.push_back({StepKind::Release, point});
    // One frame for the click's effects to show before the next decision.
    _steps.push_back({StepKind::Wait, point});
}

// The path starts at the battle screen's own object. On false, out keeps its old value and must
// not be used.
bool BattleDriver::ButtonPoint(const std::string& path, Vec2& out) const {
    UIController* ui = UIController::instance.Get();
    SceneObject* button = ui ? ui->Owner().FindPath(path) : nullptr;
    if (!button || !button->ActiveInHierarchy()) return false;
    out = engine::UiTree::CanvasRect(*button).Center();
    return true;
}

void BattleDriver::ClickButton(const std::string& path) {
    Vec2 point;
    if (ButtonPoint(path, point)) Click(point);
}

void BattleDriver::BuyRandomTank() { ClickButton("BottomUI/RandomButton"); }
void BattleDriver::RecycleSelected() { ClickButton("BottomUI/RefundButton"); }
void BattleDriver::PressPause() { ClickButton("TopUI/btn_Play"); }
void BattleDriver::PressSpeed() { ClickButton("TopUI/btn_TimeScale"); }

// Only the first button holding this kind counts: if it is hidden, the search ends without a
// click.
void BattleDriver::Reinforce(int tankIndex) {
    UIController* ui = UIController::instance.Get();
    if (!ui) return;
    for (auto& button : ui->reinforceButtons()) {
        if (!button || !button->tankInfo() || button->tankInfo()->tableIndex != tankIndex) continue;
        if (!button->Owner().ActiveInHierarchy()) return;
        Click(engine::UiTree::CanvasRect(button->Owner()).Center());
        return;
    }
}

// Uses the tank holder's own conversion, so gestures are aimed in the same canvas space as the
// holder's.
Vec2 BattleDriver::BlockPoint(const TankBlock& block) { return MyTankParent::CanvasPointOf(block.Owner()); }

TankBlock* BattleDriver::FindBlock(int column, int row) const {
    MyTankController* grid = MyTankController::instance.Get();
    return grid ? grid->GetBlock(column, row) : nullptr;
}

void BattleDriver::SelectTank(int column, int row) {
    TankBlock* block = FindBlock(column, row);
    if (block) Click(BlockPoint(*block));
}

// Plays over six frames. Going from (100, 100) to (100, 300), the direction is (0, 1), so the
// pointer first moves to (100, 160) and then to the target.
void BattleDriver::DragTank(int fromColumn, int fromRow, int toColumn, int toRow) {
    TankBlock* from = FindBlock(fromColumn, fromRow);
    TankBlock* to = FindBlock(toColumn, toRow);
    if (!from || !to) return;
    const Vec2 a = BlockPoint(*from);
    const Vec2 b = BlockPoint(*to);
    Vec2 lead = (b - a).Normalized();
    // A drag from a cell to itself has no direction, so it leads to the right; the pointer still
    // passes the threshold before it comes back.
    if (lead == Vec2{}) lead = {1, 0};
    _steps.push_back({StepKind::Press, a});
    _steps.push_back({StepKind::Move, a + lead * kDragLead});
    _steps.push_back({StepKind::Move, b});
    // The pointer rests over the target for a frame before it lets go.
    _steps.push_back({StepKind::Wait, b});
    _steps.push_back({StepKind::Release, b});
    _steps.push_back({StepKind::Wait, b});
}

// A pause counts as not in battle, so a bot that calls PressPause is not asked again until
// something else resumes the game.
bool BattleDriver::InBattle() const {
    GameController* game = GameController::instance.Get();
    return game && game->gameState() == GameController::E_GAMESTATE::E_PLAY && !game->bPause();
}

std::int64_t BattleDriver::SP() const {
    GameController* game = GameController::instance.Get();
    return game ? game->spPoint() : 0;
}

// A fee of 0 can also mean that there is no game controller, so it does not by itself show that a
// tank is free.
std::int64_t BattleDriver::NextTankFee() const {
    GameController* game = GameController::instance.Get();
    return game ? game->nextTankFee() : 0;
}

int BattleDriver::ReinforceCount(int tankIndex) const {
    GameController* game = GameController::instance.Get();
    return game ? game->GetTankReinforceValue(tankIndex) : 0;
}

std::vector<int> BattleDriver::DeckKinds() const {
    std::vector<int> kinds;
    ReadDeckKinds(kinds);
    return kinds;
}

// The kinds are the keys of the reinforcement table and come in its order; the counts are dropped.
// The caller's vector is cleared first, so it can be reused between calls.
void BattleDriver::ReadDeckKinds(std::vector<int>& out) const {
    out.clear();
    GameController* game = GameController::instance.Get();
    if (!game) return;
    for (const auto& [kind, count] : game->reinforceValue()) out.push_back(kind);
}

std::vector<BattleDriver::BlockView> BattleDriver::Blocks() const {
    std::vector<BlockView> out;
    ReadBlocks(out);
    return out;
}

void BattleDriver::ReadBlocks(std::vector<BlockView>& out) const {
    out.clear();
    RefreshBlocks(out);
}

// The stamp and the list belong together: pass the same pair each time. An equal stamp returns
// before the grid is read, so a fresh list with a current stamp would stay empty.
bool BattleDriver::RefreshBlocksSince(std::vector<BlockView>& seen, std::uint64_t& stamp) const {
    const std::uint64_t now = GridStamp::Count();
    if (stamp == now) {
#ifndef NDEBUG
        // The checked builds read anyway, so a change that went uncounted shows in the tests.
        std::vector<BlockView> check = seen;
        // Works on a copy, so seen stays untouched even in the checked builds.
        assert(!RefreshBlocks(check) && "the grid changed without a GridStamp::Bump");
#endif
        return false;
    }
    stamp = now;
    return RefreshBlocks(seen);
}

// Brings seen into line with the grid in place and tells whether anything differed. Views are
// listed by column, then by row, and n counts those written so far. Without a grid the list ends
// empty, which is a change only if it held something.
bool BattleDriver::RefreshBlocks(std::vector<BlockView>& seen) const {
    std::size_t n = 0;
    bool changed = false;
    // The grid's own array, not GetBlock per cell, and each view compared as it is read: the bot
    // reads the whole grid every frame.
    if (MyTankController* grid = MyTankController::instance.Get()) {
        const auto& columns = grid->blocks();
        // The declared size and the stored size may differ; the smaller one keeps the index inside
        // the array.
        const int columnCount = std::min(grid->columnCount, static_cast<int>(columns.size()));
        for (int c = 0; c < columnCount; ++c) {
            const auto& column = columns[static_cast<std::size_t>(c)];
            const int rowCount = std::min(grid->rowCount, static_cast<int>(column.size()));
            for (int r = 0; r < rowCount; ++r) {
                const TankBlock* block = column[static_cast<std::size_t>(r)].Get();
                // Missing blocks leave no gap in the list, so find a cell by the view's column and
                // row, not by its position.
                if (!block) continue;
                BlockView view;
                view.column = c;
                view.row = r;
                view.boss = static_cast<int>(block->curBossAttackType());
                view.jelly = block->curBossAttackType() == TankBlock::BOSS_ATTACK_TYPE::E_JELLY;
                // A block without a holder, body or info keeps the BlockView defaults for kind and
                // merge level, which is how an empty cell shows.
                if (MyTankParent* holder = block->myTank())
                    if (MyTank* body = holder->myTankBody())
                        if (const TankInfo* info = body->tankinfo().get()) {
                            view.tankIndex = info->tankBaseData.tankindex;
                            view.mergeLv = info->tankMergeLv;
                        }
                if (n == seen.size()) {
                    seen.push_back(view);
                    changed = true;
                } else if (!(seen[n] == view)) {
                    seen[n] = view;
                    changed = true;
                }
                ++n;
            }
        }
    }
    // Cuts off views left from a longer read: 15 old views against 12 blocks now drops the last 3
    // and reports a change.
    if (n != seen.size()) {
        seen.resize(n);
        changed = true;
    }
    return changed;
}
