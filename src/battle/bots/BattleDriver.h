#pragma once
// The player's hands for scripts and bots: presses the battle screen's buttons and drags tanks
// between grid blocks through the same pointer path a player uses, one step per frame, and reads
// what the player would see. Lives on an object of the battle scene; a bot (if any) acts each
// frame in which no pointer gesture is running. It can also answer the battle's end popups by
// pressing them, so that a whole battle is played through the screen up to the claimed reward.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SceneObject;
}
class BattleBot;
class TankBlock;

class BattleDriver : public engine::Component {
public:
    // One grid block as the player sees it.
    struct BlockView {
        int column = 0;
        int row = 0;
        int tankIndex = -1;  // tank table index, -1 when empty
        int mergeLv = 0;     // 0 for a new tank
        int boss = 0;        // boss effect lying on the block (BOSS_ATTACK_TYPE value)
        bool jelly = false;
        bool operator==(const BlockView&) const = default;
    };

    BattleDriver();
    ~BattleDriver() override;

    // The bot that plays; none leaves the battle to scripts.
    void SetBot(std::unique_ptr<BattleBot> bot);
    BattleBot* bot() const { return _bot.get(); }

    // Gestures, queued and played one pointer step per frame.
    void BuyRandomTank();
    void DragTank(int fromColumn, int fromRow, int toColumn, int toRow);
    // Selects the tank of a block by pressing it (no drag).
    void SelectTank(int column, int row);
    void RecycleSelected();
    void Reinforce(int tankIndex);
    void PressPause();
    void PressSpeed();
    bool Busy() const { return !_steps.empty(); }

    // When on, once the battle stops the hands press the end popups' buttons: the continue offer's
    // close (the offer is refused), a level-up's close, and the result's claim once its records are
    // saved and its experience bar is full.
    void SetAnswerEndPopups(bool on) { _answerEndPopups = on; }
    // The claim of the result popup was pressed at least once.
    bool claimPressed() const { return _claimPressed; }

    // What the battle shows.
    bool InBattle() const;  // the battle runs (E_PLAY) and is not frozen
    std::int64_t SP() const;
    std::int64_t NextTankFee() const;
    int ReinforceCount(int tankIndex) const;
    std::vector<int> DeckKinds() const;
    std::vector<BlockView> Blocks() const;
    // The same into a buffer the caller keeps, so a bot asking every frame allocates nothing.
    void ReadDeckKinds(std::vector<int>& out) const;
    void ReadBlocks(std::vector<BlockView>& out) const;
    // Brings `seen` (a previous read) up to what the grid shows; true when anything differed.
    bool RefreshBlocks(std::vector<BlockView>& seen) const;
    // The same, read only when the grid changed since `stamp` (0 before the first read), which it
    // then moves on: a bot asking every frame mostly finds nothing new.
    bool RefreshBlocksSince(std::vector<BlockView>& seen, std::uint64_t& stamp) const;

    // Statistics of the gestures that took effect.
    int merges() const { return _merges; }
    int maxMonsters() const { return _maxMonsters; }
    int bossesKilled() const { return _bossesKilled; }
    // Counts a merge or boss kill seen by the battle's callbacks.
    void NoteMerge() { ++_merges; }
    void NoteBossKilled() { ++_bossesKilled; }

    // The canvas point of a block and of a named button of the battle screen.
    static engine::Vec2 BlockPoint(const TankBlock& block);
    TankBlock* FindBlock(int column, int row) const;

protected:
    void Start() override;
    void Update() override;

private:
    enum class StepKind { Press, Move, Release, Wait };
    struct Step {
        StepKind kind;
        engine::Vec2 point;
    };
    void Click(engine::Vec2 point);
    bool ButtonPoint(const std::string& path, engine::Vec2& out) const;
    void ClickButton(const std::string& path);
    // Presses the end popup on top, if any; true when a press was queued.
    bool AnswerEndPopup();

    std::unique_ptr<BattleBot> _bot;
    std::deque<Step> _steps;
    bool _answerEndPopups = false;
    bool _claimPressed = false;
    int _merges = 0;
    int _maxMonsters = 0;
    int _bossesKilled = 0;
};
