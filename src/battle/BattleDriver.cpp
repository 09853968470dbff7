/*
 * Owns the bot it is given and otherwise answers with fixed values: queries return false, zero,
 * null or an empty list, and the input methods have no effect.
 */
#include "battle/BattleDriver.h"

#include "battle/BattleBot.h"
#include "battle/TankBlock.h"

BattleDriver::BattleDriver() = default;
// Defined where BattleBot is a complete type, which deleting an owned bot requires.
BattleDriver::~BattleDriver() = default;
// Takes ownership; a bot set earlier is destroyed, and null leaves none.
void BattleDriver::SetBot(std::unique_ptr<BattleBot> bot) { _bot = std::move(bot); }
void BattleDriver::BuyRandomTank() {}
void BattleDriver::DragTank(int, int, int, int) {}
void BattleDriver::SelectTank(int, int) {}
void BattleDriver::RecycleSelected() {}
void BattleDriver::Reinforce(int) {}
void BattleDriver::PressPause() {}
void BattleDriver::PressSpeed() {}
bool BattleDriver::InBattle() const { return false; }
std::int64_t BattleDriver::SP() const { return 0; }
std::int64_t BattleDriver::NextTankFee() const { return 0; }
int BattleDriver::ReinforceCount(int) const { return 0; }
std::vector<int> BattleDriver::DeckKinds() const { return {}; }
std::vector<BattleDriver::BlockView> BattleDriver::Blocks() const { return {}; }
int BattleDriver::MonsterCount() const { return 0; }
engine::Vec2 BattleDriver::BlockPoint(const TankBlock&) { return {}; }
TankBlock* BattleDriver::FindBlock(int, int) const { return nullptr; }
void BattleDriver::Update() {}
void BattleDriver::Click(engine::Vec2) {}
// The false result means the point was not written, so callers must not use it.
bool BattleDriver::ButtonPoint(const std::string&, engine::Vec2&) const { return false; }
void BattleDriver::ClickButton(const std::string&) {}
