/*
 * Runs the end of a battle in a fixed order: ShowResult rolls the rewards, grants them and starts
 * the save, and once that save reports back OnResultSaved shows the outcome and starts the bar
 * routine. The experience bar is display only and changes no player record. _leaving and _retrying
 * shut each other out, so the lobby and the retry cannot both be taken, while isNetworking holds
 * the video back until the save ends. The waiting routines poll flags set by callbacks, and those
 * callbacks check their reference to the popup before using it.
 */
#include "battle/popups/Popup_Result.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "battle/GameController.h"
#include "battle/popups/Popup_Levelup.h"
#include "ui/StageRewardItem.h"
#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "online/AdMobController.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "player/UserInfo.h"
#include "shell/MainController.h"
#include "shell/SceneController.h"
#include "shell/SoundController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;
using ADS_RETURN_TYPE = ConstValue::ADS_RETURN_TYPE;

namespace {

// Gives an empty Ref when the path or the component is missing, so a template without some element
// still works: the users of these Refs test them first.
template <typename T>
engine::Ref<T> Find(engine::SceneObject& root, const std::string& path) {
    engine::SceneObject* o = root.FindPath(path);
    return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}

void SetText(const engine::Ref<engine::Text>& t, std::string text) {
    if (t) t->SetText(std::move(text));
}

// Rewards are counted in 64 bits but gems, pieces and fuel take an int. The clamp pins an
// oversized amount to the limit, so 3,000,000,000 becomes 2,147,483,647 instead of wrapping to a
// negative number.
int ToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

const DataTable* Tables() {
    const TableController* tables = TableController::instance.Get();
    return tables ? tables->dataTable.get() : nullptr;
}

int CurChapterIndex() { return MainController::instance ? MainController::instance->curChapterIndex : 0; }

}  // namespace

void Popup_Result::InitUI() {
    if (_isInit) return;
    _isInit = true;
    engine::SceneObject& root = Owner();
    _Success = root.FindPath(kSuccessPath);
    _Fail = root.FindPath(kFailPath);
    text_chapter = Find<engine::Text>(root, kChapterPath);
    text_wave = Find<engine::Text>(root, kWavePath);
    _claim = Find<CustomUI::CommonButton>(root, kClaimPath);
    _claim_twice = Find<CustomUI::CommonButton>(root, kClaimTwicePath);
    _close = Find<CustomUI::CommonButton>(root, kClosePath);
    _expSlider = Find<engine::Slider>(root, kExpSliderPath);
    _userLevel = Find<engine::Text>(root, kLevelPath);
    _userExp = Find<engine::Text>(root, kExpValuePath);
    _userIndate = Find<engine::Text>(root, kUserIndatePath);
    const std::string slotPath = kRewardSlotPath;
    // Slots are numbered from 1 in the template but stored from 0, so rewarditem_1 lands at index
    // 0. A slot that is not found is still pushed, as an empty Ref, to keep the later ones lined
    // up with _rewardList.
    for (int i = 1; i <= REWARD_ITEM_MAX; ++i) {
        std::string path = slotPath;
        // The path must contain {0}: without it find returns npos and replace throws.
        path.replace(path.find("{0}"), 3, std::to_string(i));
        _rewardItem.push_back(Find<StageRewardItem>(root, path));
    }

    if (_claim) _claim->InitButton([this] { OnButtonDown_Claim(); });
    if (_claim_twice) _claim_twice->InitButton([this] { OnButtonDown_Claim_Twice(); });
    if (_close) _close->InitButton([this] { LeaveForLobby(true); });
}

void Popup_Result::OpenPopup() {
    PopupBase::OpenPopup();
    // Clears a wait left over from an earlier showing, which would otherwise keep the double
    // reward from starting.
    _adsButtonDelay = false;
}

// Only the back key is rerouted. LeaveForLobby ends in PopupBase::ClosePopup with bEscape false,
// so the two never call each other in a loop.
void Popup_Result::ClosePopup(bool bEscape, Action callback, bool save) {
    if (bEscape) {
        LeaveForLobby(true);
        return;
    }
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}

// The experience needed to pass the given level. A level without a row, or tables that are not
// loaded, gives 0, which ShowExp draws as an empty bar and GainExp takes as the signal to stop.
std::int64_t Popup_Result::NeedOf(int level) {
    const DataTable* tables = Tables();
    const LevelData* row = tables ? tables->dic_LevelData.Find(level) : nullptr;
    return row ? row->userExp : 0;
}

// Prefers the player's own limit when it is above 0, then falls back to the highest level in the
// table, and to 0 when there is no table either.
int Popup_Result::MaxLevel() {
    if (MainController::instance && MainController::instance->userInfo() && MainController::instance->userInfo()->maxLevel() > 0)
        return MainController::instance->userInfo()->maxLevel();
    int top = 0;
    if (const DataTable* tables = Tables())
        for (const auto& [level, row] : tables->dic_LevelData) top = std::max(top, level);
    return top;
}

void Popup_Result::ShowResult(int beforeLevel, int beforeExp, int getExp, int wave, int maxWave, int totalGainGold,
                              bool isSuccess) {
    // A reused popup starts afresh.
    StopRoutine(_coGainExp);
    // The old routines must stop before the fields below are refilled, since they read the same
    // levels, experience and reward list.
    StopRoutine(_coWaitAds);
    StopRoutine(_coSave);
    _bLevelupPopup = false;
    _retrying = false;
    _leaving = false;

    _rewardList.clear();
    _beforeLv = beforeLevel;
    _beforeExp = beforeExp;
    _startExp = beforeExp;
    // A negative gain counts as none, so the bar never runs backwards.
    _getExp = std::max(getExp, 0);
    _wave = wave;
    _maxWave = maxWave;
    _isSuccess = isSuccess;

    const bool goldEarned = totalGainGold > 0;
    if (goldEarned) RollRewards(wave, totalGainGold);
    // Without gold the reward list stays empty and there is nothing to double, so the button is
    // switched off.
    if (_claim_twice) _claim_twice->SetOnOff(goldEarned, goldEarned);
    ShowRewards();
    // Granting comes before the save is started, so that the records being saved already hold the
    // rewards.
    RewardClaim();

    // The outcome shows once the records are safe.
    Utils::SetShown(_Success, false);
    Utils::SetShown(_Fail, false);
    SetText(text_chapter, "");
    SetText(text_wave, "");
    isNetworking = true;
    _coSave = StartRoutine(CoSaveResult());
}

// Gold goes in first and so takes the first slot. The extras need a table row for the chapter,
// whose key is the zero-based index plus one; without that row the player gets gold alone.
void Popup_Result::RollRewards(int wave, std::int64_t totalGainGold) {
    _rewardList.emplace_back(ITEM_TYPE::GOLD, -1, totalGainGold);
    const DataTable* tables = Tables();
    const RewardPerWaveData* row = tables ? tables->dic_RewardPerWaveData.Find(CurChapterIndex() + 1) : nullptr;
    if (!row) return;
    engine::Random& random = engine::Random::Shared();
    // The deeper the battle went, the likelier the extras: a draw below the square of the wave wins.
    const int square = wave * wave;
    // With pieceProb 400, wave 10 gives a square of 100, so draws from 0 to 99 win, one in four.
    // From wave 20 on the square reaches 400 and every draw wins.
    if (random.Range(0, row->pieceProb) < square) {
        const int amount = random.Range(row->pieceValueMin, row->pieceValueMax + 1);
        Utils::RandomPieceSet(_rewardList, amount, row->pieceType);
    }
    if (random.Range(0, row->redgemProb) < square)
        _rewardList.emplace_back(ITEM_TYPE::REDJAM, -1, random.Range(row->redgemValueMin, row->redgemValueMax + 1));
}

// Slots past the end of the list are given null. Rewards beyond the last slot would not be drawn,
// though RewardClaim still grants them.
void Popup_Result::ShowRewards() {
    for (std::size_t i = 0; i < _rewardItem.size(); ++i)
        if (StageRewardItem* slot = _rewardItem[i].Get())
            slot->Init(static_cast<int>(i), i < _rewardList.size() ? &_rewardList[i] : nullptr, true, false);
}

// Keeps no mark of having run, so each call grants the whole list again. ShowResult calls it once,
// and CoWaitAds once more after a completed video.
void Popup_Result::RewardClaim() {
    BaseData* base = SaveData::baseData.get();
    InvenData* inven = SaveData::invenData.get();
    for (const RewardItem& reward : _rewardList) {
        switch (reward.type) {
            case ITEM_TYPE::GOLD:
                if (base) base->SetGold(reward.value);
                break;
            case ITEM_TYPE::REDJAM:
                if (base) base->SetGem(ToInt(reward.value));
                break;
            case ITEM_TYPE::PIECE:
                if (inven) inven->GainTankPiece(reward.tankType, ToInt(reward.value));
                break;
            case ITEM_TYPE::FUEL:
                if (base) {
                    base->SetFuel(ToInt(reward.value), false);
                    base->SetFuelLastChargeTime(Utils::GetServerTime(), true);
                }
                break;
            case ITEM_TYPE::TANK:
                if (inven) inven->GainTank(reward.tankType);
                break;
            case ITEM_TYPE::RANDOM_PIECE: break;
        }
    }
}

engine::Routine Popup_Result::CoSaveResult() {
    // The flag is shared with the callback rather than kept in the popup, because the save may
    // finish after this routine is gone.
    auto done = std::make_shared<bool>(false);
    auto end = [done] { *done = true; };
    // The save runs on the long-lived sign-in controller, so that leaving this popup early does not
    // cut it short; this popup only waits for it.
    LoginController* login = LoginController::instance.Get();
    // A routine needs an active object to run on here, so an inactive or absent sign-in controller
    // leaves the save to this popup.
    if (login && login->Owner().ActiveInHierarchy())
        login->StartRoutine(SaveData::Save_AllData(end));
    else
        StartRoutine(SaveData::Save_AllData(end));
    while (!*done) co_await engine::NextFrame{};
    _coSave = {};
    OnResultSaved();
}

void Popup_Result::OnResultSaved() {
    // From here on the double reward may be asked for.
    isNetworking = false;
    Utils::SetShown(_Success, _isSuccess);
    Utils::SetShown(_Fail, !_isSuccess);
    if (ConstValue::IsEventMap(CurChapterIndex())) {
        // The event map has no chapter number, only its name.
        TableController* tables = TableController::instance.Get();
        SetText(text_chapter, tables && tables->dataTable ? tables->dataTable->GetMapNameText(CurChapterIndex()) : std::string());
    } else {
        char number[16];
        // Two digits at least: chapter index 2 is written as 03.
        std::snprintf(number, sizeof number, "%02d", CurChapterIndex() + 1);
        SetText(text_chapter, Utils::GetLocalizeValue(E_LocalizeKey::chapter) + " " + number);
    }
    SetText(text_wave, Utils::GetLocalizeValue(E_LocalizeKey::wave) + " " + std::to_string(_wave) + "/" +
                           std::to_string(_maxWave));
    SoundController::Instance()->PlayEffectSound(E_EffectSoundList::StageClear, 0);
    SetText(_userLevel, std::to_string(_beforeLv));
    ShowExp(_startExp, NeedOf(_beforeLv));
    SetText(_userIndate, LoginController::instance ? LoginController::instance->_nickName : std::string());
    _coGainExp = StartRoutine(GainExp());
}

void Popup_Result::ShowExp(std::int64_t exp, std::int64_t need) {
    SetText(_userExp, Utils::GetCommaFormat(exp) + "/" + Utils::GetCommaFormat(need));
    // A need of 0 shows an empty bar and avoids dividing by zero.
    if (_expSlider)
        _expSlider->SetValueWithoutNotify(need > 0 ? static_cast<float>(static_cast<double>(exp) / static_cast<double>(need)) : 0.0f);
}

// Adds the gain frame by frame, passing through as many levels as it covers and waiting at each
// while its popup is open. From 80 of 100 with a gain of 50, remaining starts at 130; the bar
// fills to 100, the level rises, remaining drops to 30, and the bar ends at 30 of the next level's
// need.
engine::Routine Popup_Result::GainExp() {
    if (_getExp <= 0) co_return;
    // The bar fills in about a second: the whole gain spread over as many frames as the first lasts.
    float frame = engine::Time::DeltaTime();
    // A zero frame time would make the step zero, and the loop would never reach the end of the
    // gain.
    if (frame <= 0) frame = 1.0f / 60.0f;
    // A frame of 0.02 s and a gain of 300 give 6 a frame, done in 50 frames.
    const double step = static_cast<double>(frame) * _getExp;
    double added = 0;
    std::int64_t need = NeedOf(_beforeLv);
    // What is left in the level reached; exact at the end, whatever the frame steps added up to.
    std::int64_t remaining = static_cast<std::int64_t>(_getExp) + _startExp;
    const int maxLevel = MaxLevel();
    while (need > 0) {
        if (_bLevelupPopup) {
            co_await engine::NextFrame{};
            continue;
        }
        // The last step is cut to what is left, so added lands on _getExp.
        const double inc = std::min(step, _getExp - added);
        added += inc;
        _beforeExp += inc;
        const bool last = added >= _getExp;
        // Each level-up sets _beforeExp back to 0 and drops that frame's surplus. Taking remaining
        // here puts the surplus back, and if it still covers the need, the check below raises
        // another level.
        if (last) _beforeExp = static_cast<double>(remaining);
        ShowExp(static_cast<std::int64_t>(std::floor(_beforeExp)), need);

        if (_beforeExp >= static_cast<double>(need)) {
            _beforeExp = 0;
            ShowExp(need, need);
            if (_beforeLv >= maxLevel) break;
            _beforeLv += 1;
            remaining -= need;
            // The new need is read after the level rises. If that level has no row, the need is 0
            // and the loop ends.
            need = NeedOf(_beforeLv);
            OpenLevelup();
            SetText(_userLevel, std::to_string(_beforeLv));
            co_await engine::NextFrame{};
            continue;
        }
        if (last) {
            // The top level keeps a full bar, as the player's record does.
            if (_beforeLv >= maxLevel) ShowExp(need, need);
            else ShowExp(remaining, need);
            break;
        }
        co_await engine::NextFrame{};
    }
    _coGainExp = {};
}

void Popup_Result::OpenLevelup() {
    PopupController* popups = PopupController::instance.Get();
    if (!popups) return;
    // The level-up opens above this popup: the block rises between them and returns when it closes.
    popups->ChanageBlockLastSibling(&Owner());
    engine::Ref<Popup_Result> self(this);
    // Runs when the level-up closes. Clearing the flag lets GainExp go on; the block is put back
    // even if this popup is gone.
    auto closed = [self] {
        if (self) self->_bLevelupPopup = false;
        if (PopupController* controller = PopupController::instance.Get()) controller->ChangeBlockBeforeSibling();
    };
    auto* levelup = popups->GetPopup<Popup_Levelup>(E_POPUP::Levelup, {}, closed);
    if (!levelup) {
        // No popup means no close callback, so the raised block is put back here, and the flag
        // stays false so that the bar does not wait.
        popups->ChangeBlockBeforeSibling();
        return;
    }
    _bLevelupPopup = true;
    levelup->SetLevelData(_beforeLv);
    levelup->OpenPopup();
}

void Popup_Result::LeaveForLobby(bool save) {
    // A paid retry closes this popup itself and keeps the battle.
    if (_leaving || _retrying) return;
    _leaving = true;
    // The scene change is handed over as the close callback. _leaving stays set until the next
    // ShowResult, so repeated presses do nothing.
    PopupBase::ClosePopup(false, [] { SceneController::Instance()->MoveScene(ConstValue::SCENENAME::WorldScene); }, save);
}

// The double reward may have changed the records since they were saved: they go with the claim.
void Popup_Result::OnButtonDown_Claim() { LeaveForLobby(true); }

void Popup_Result::ShowAdsError() {
    // The message stands above this popup; when it ends the block returns beneath this popup.
    if (PopupController* popups = PopupController::instance.Get()) popups->ChanageBlockLastSibling(&Owner());
    AdMobController::Instance()->ShowErrorPopup({});
}

void Popup_Result::OnButtonDown_Claim_Twice() {
    if (isNetworking) {
        ShowAdsError();
        return;
    }
    if (_adsButtonDelay || _leaving || _retrying) return;
    _adsButtonDelay = true;
    _coWaitAds = StartRoutine(CoWaitAds());
}

engine::Routine Popup_Result::CoWaitAds() {
    // Shared with the callback, since the answer may arrive after this routine has ended. NONE
    // means no answer yet.
    auto outcome = std::make_shared<ADS_RETURN_TYPE>(ADS_RETURN_TYPE::NONE);
    engine::Ref<Popup_Result> self(this);
    auto answered = [self, outcome](ADS_RETURN_TYPE result) {
        *outcome = result;
        if (self) self->_adsButtonDelay = false;
    };
    AdMobController::Instance()->ShowRewardedAd(answered);
    while (*outcome == ADS_RETURN_TYPE::NONE) co_await engine::NextFrame{};
    _coWaitAds = {};
    switch (*outcome) {
        case ADS_RETURN_TYPE::LOAD_FAIL: ShowAdsError(); break;
        case ADS_RETURN_TYPE::REWARD_SUC:
            // The second grant must use the original amounts. With 300 gold already given, this
            // adds 300 more and the list then reads 600, the true total; doubling first would
            // grant 900 in all.
            RewardClaim();
            for (RewardItem& reward : _rewardList)
                if (reward.type != ITEM_TYPE::TANK) reward.value *= 2;
            ClaimResult();
            break;
        default: break;
    }
}

void Popup_Result::ClaimResult() {
    // Switched off so that the same result cannot be doubled twice.
    if (_claim_twice) _claim_twice->SetOnOff(false, false);
    // The slots list the doubled rewards; the claim then leads on to the lobby and saves them.
    ShowRewards();
    // What the video brought is shown on top; it was granted already.
    PopupController* popups = PopupController::instance.Get();
    if (auto* shown = popups ? popups->GetPopup<Popup_CommonReward>(E_POPUP::CommonReward) : nullptr) {
        shown->OpenPopup();
        shown->Init(Utils::GetLocalizeValue(E_LocalizeKey::Reward), Utils::GetLocalizeValue(E_LocalizeKey::rewardComplete),
                    _rewardList, true, {});
    }
}

// _retrying is set before the fuel is asked for, which blocks a second press and the way to the
// lobby. It is released only when the fuel is lacking.
void Popup_Result::OnButtonDown_Again() {
    if (_retrying || _leaving) return;
    _retrying = true;
    engine::Ref<Popup_Result> self(this);
    auto lackFuel = [self](bool) {
        if (!self) return;
        self->_retrying = false;
        self->LowerBlockAfterWarning();
    };
    auto paid = [self] {
        if (GameController* game = GameController::instance.Get()) game->OnEvent_Retry();
        // This close carries no lobby callback, so the battle scene stays. The check skips it if
        // the retry has already closed the popup.
        if (self && self->Owner().ActiveSelf()) self->PopupBase::ClosePopup(false, {}, true);
    };
    Utils::MoveToGame(lackFuel, paid);
}

void Popup_Result::LowerBlockAfterWarning() {
    // The lack-of-fuel message raises the block over this popup for the fuel shop. Without a fuel
    // shop on top, the block would shut this popup away; it goes back beneath it a frame later.
    engine::Ref<Popup_Result> self(this);
    engine::Engine::Current().Dispatch().Post([self] {
        PopupController* popups = PopupController::instance.Get();
        // A frame later things may have changed: the popup may be gone or closed, or another may
        // be on top that needs the block where it is.
        if (!self || !popups || !self->Owner().ActiveSelf() || popups->CurPopupOpen() != self.Get()) return;
        engine::SceneObject* block = popups->Block();
        // Moves the block only when it is above: with the popup at 4 and the block at 5, the block
        // takes index 4.
        if (block && block->SiblingIndex() > self->Owner().SiblingIndex()) block->SetSiblingIndex(self->Owner().SiblingIndex());
    });
}
