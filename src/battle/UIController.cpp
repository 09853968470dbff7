/*
 * Publishes the battle screen through instance and remembers the selected tank. InitCache sets
 * instance, so it must run before other code looks the screen up there. The wave, timer and button
 * calls change nothing, and the texts, flags and progress answer empty, false or zero.
 */
#include "battle/UIController.h"

#include "battle/MyTank.h"
#include "battle/TankCountInfoUI.h"
#include "battle/TankUpgradeButton.h"

// Unlike MyTankController::Init, this does not assign instance itself; that is left to InitCache.
void UIController::Init() { BaseController::Init(); }
void UIController::InitCache() { instance = this; }
void UIController::InitLocalize() {}
engine::Routine UIController::ResetGame() { co_return; }
engine::Routine UIController::ReadyGame() { co_return; }
void UIController::StartGame() {}
void UIController::WaveChanged(int) {}
void UIController::SetTimer(SPARETIME_TYPE, float, float) {}
void UIController::RefreshMonsterCount(int) {}
void UIController::RefreshSP() {}
void UIController::RefreshTopUI() {}
void UIController::RefreshBottomUI() {}
void UIController::CreateTank(int) {}
void UIController::RemoveTank(int) {}
// Each call replaces the earlier selection, and null is stored like any other value, which leaves
// no tank selected.
void UIController::TankSelected(MyTank* selectedTank) { _selectTank = selectedTank; }
void UIController::OnButtonDown_RandomTank() {}
void UIController::OnButtonDown_RecycleTank() {}
void UIController::OnButtonDown_Play() {}
void UIController::OnButtonDown_TimeScale() {}
void UIController::OnButtonDown_TankCountPanel() {}
void UIController::OnEvent_ReinforceTank(int) {}
std::string UIController::spText() const { return {}; }
std::string UIController::waveText() const { return {}; }
std::string UIController::randomFeeText() const { return {}; }
std::string UIController::monsterCountText() const { return {}; }
std::string UIController::timeScaleText() const { return {}; }
float UIController::timerProgress() const { return 0; }
bool UIController::goldLackShown() const { return false; }
bool UIController::warningPlaying() const { return false; }
bool UIController::bannerShown() const { return false; }
std::string UIController::randomButtonSprite() const { return {}; }
std::string UIController::refundButtonSprite() const { return {}; }
