/*
 * Shows chapter rewards on a turning row of cards and hands them out once the server has recorded
 * the claim. OpenPopup gives the scroll its row count and starting page, then UpdateChapter reads
 * centerPage back to fill the cards, the reward slots and the claim state of the centre card. The
 * centred row is kept in _chapterData, which is what OnClaim acts on. From there the save's answer
 * goes to Claimed, or straight to GrantRow when the popup no longer exists. The order of
 * _chapterline must follow the scroll's own cards, because index 2 is treated as the centre
 * throughout.
 */
#include "lobby/Popup_StageReward.h"

#include <algorithm>

#include "data/DataTable.h"
#include "data/TableController.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "lobby/ChapterRewardItem.h"
#include "lobby/WorldMapController.h"
#include "lobby/WorldUIController.h"
#include "online/ChapterWaveRewardText.h"
#include "online/LoginController.h"
#include "player/PlayerPrefsData.h"
#include "player/SaveData.h"
#include "player/UtilsProgress.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Popup_CommonReward.h"
#include "ui/RewardScroll.h"
#include "ui/StageRewardItem.h"
#include "ui/TextFormat.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;
using ITEM_TYPE = ConstValue::ITEM_TYPE;

namespace {

const OrderedMap<int, ChapterRewardData>* Rows() {
    TableController* tables = TableController::instance.Get();
    return tables && tables->dataTable ? &tables->dataTable->dic_ChapterRewardData : nullptr;
}

void ShowButton(const engine::Ref<CustomUI::CommonButton>& b, bool on) {
    if (b) b->Owner().SetActive(on);
}

}  // namespace

void Popup_StageReward::InitUI() {
    if (!_isInit) {
        _isInit = true;
        // The callbacks below test this reference before they touch the popup, so one that fires
        // after the popup has gone does nothing.
        engine::Ref<Popup_StageReward> self(this);
        if (Button_Back)
            Button_Back->InitButton([self] {
                if (self) self->ClosePopup(false, {}, true);
            });
        if (Button_Claim)
            Button_Claim->InitButton([self] {
                if (self) self->OnClaim();
            });
        if (Button_Prev)
            Button_Prev->InitButton([self] {
                if (self) self->Turn(false);
            });
        if (Button_Next)
            Button_Next->InitButton([self] {
                if (self) self->Turn(true);
            });
        if (RewardScroll* scroll = rewardScroll.Get()) {
            scroll->Del_HideReward = [self] {
                if (self) self->HideReward();
            };
            // The carousel turned its cards; the card components turn with them.
            scroll->Del_CardsRotated = [self](bool isR) {
                // An empty list has no begin() + 1, so it must leave before the rotation.
                if (!self || self->_chapterline.empty()) return;
                auto& line = self->_chapterline;
                // With cards A B C D E, isR gives B C D E A and the other direction gives E A B C
                // D, which keeps the card now in the middle at index 2.
                if (isR)
                    std::rotate(line.begin(), line.begin() + 1, line.end());
                else
                    std::rotate(line.rbegin(), line.rbegin() + 1, line.rend());
            };
            scroll->Del_UpdateChapter = [self] {
                if (self) self->UpdateChapter();
            };
        }
    }
    // Stands outside the once-only block so that each InitUI starts with page turning allowed,
    // even if a lock was still set.
    _isButtonLock = false;
}

void Popup_StageReward::OpenPopup() {
    PopupBase::OpenPopup();
    if (RewardScroll* scroll = rewardScroll.Get()) {
        const auto* rows = Rows();
        scroll->rowCount = rows ? static_cast<int>(rows->size()) : 0;
        // Has to be set before UpdateChapter runs below, which takes the centre row from
        // centerPage.
        scroll->centerPage = GetInitPage();
        scroll->InitPosition();
    }
    UpdateChapter();
}

int Popup_StageReward::GetInitPage() {
    const auto* rows = Rows();
    if (!rows) return 0;
    // Rows are looked up by keys 0 to size - 1, and a key without a row is passed over. Whether
    // the wave has been reached plays no part: with rows 0 and 1 taken and row 2 still out of
    // reach, the answer is 2.
    for (int key = 0; key < static_cast<int>(rows->size()); ++key) {
        const ChapterRewardData* row = rows->Find(key);
        if (row && !ChapterWaveRewardText::Holds(SaveData::dic_chapterClearedReward, row->Chapter, row->Wave)) return key;
    }
    return 0;
}

// The arrows are polled from the scroll instead of being switched by each turn; without a scroll
// both are hidden.
void Popup_StageReward::Update() {
    const RewardScroll* scroll = rewardScroll.Get();
    ShowButton(Button_Prev, scroll && scroll->isPrevButtonOn());
    ShowButton(Button_Next, scroll && scroll->isNextButtonOn());
}

// Takes one turn and then ignores presses until CoUnlock has waited a second, so quick presses do
// not stack up turns.
void Popup_StageReward::Turn(bool next) {
    if (_isButtonLock || !rewardScroll) return;
    _isButtonLock = true;
    if (next)
        rewardScroll->NextPage();
    else
        rewardScroll->PrevPage();
    // ButtonUnLock and InitUI can clear the lock while an earlier timer still runs; left alone,
    // that timer would end the new lock too soon.
    StopRoutine(_coUnlock);
    _coUnlock = StartRoutine(CoUnlock());
}

engine::Routine Popup_StageReward::CoUnlock() {
    co_await engine::Seconds{1.0f};
    ButtonUnLock();
}

void Popup_StageReward::ButtonUnLock() { _isButtonLock = false; }

void Popup_StageReward::HideReward() { Utils::SetShown(goReward.Get(), false); }

// Amounts of zero or less add no entry: redgem 50, gold 0, no pieces and Character 3 give REDJAM
// 50 followed by one TANK 3. This list is for display only; GrantRow builds its own, where the
// pieces go through RandomPieceSet.
std::vector<RewardItem> Popup_StageReward::ShownList(const ChapterRewardData& row) {
    std::vector<RewardItem> list;
    if (row.redgem > 0) list.emplace_back(ITEM_TYPE::REDJAM, -1, row.redgem);
    if (row.gold > 0) list.emplace_back(ITEM_TYPE::GOLD, -1, row.gold);
    if (row.randomPieceNumber > 0) list.emplace_back(ITEM_TYPE::RANDOM_PIECE, row.pieceType, row.randomPieceNumber);
    if (row.Character > 0) list.emplace_back(ITEM_TYPE::TANK, row.Character, 1);
    return list;
}

void Popup_StageReward::UpdateChapter() {
    const auto* rows = Rows();
    const int centre = rewardScroll ? rewardScroll->centerPage : 0;
    for (int i = 0; i < static_cast<int>(_chapterline.size()); ++i) {
        ChapterRewardItem* card = _chapterline[static_cast<std::size_t>(i)].Get();
        // Card i shows row centre + i - 2, so a centre of 4 gives rows 2 to 6. Near the ends of
        // the table the lookup finds nothing, and the card is given null.
        const ChapterRewardData* row = rows ? rows->Find(centre + i - 2) : nullptr;
        if (!card) continue;
        // The chapter indexes worldSprite directly, so a row whose chapter has no picture gets an
        // empty sprite instead of reading past the vector.
        const engine::AtlasSprite picture =
            row && row->Chapter >= 0 && row->Chapter < static_cast<int>(worldSprite.size()) ? worldSprite[row->Chapter]
                                                                                            : engine::AtlasSprite{};
        card->SetData(row, picture);
        if (i != 2) continue;
        // OnClaim uses this copy, so it must follow the centre card and be emptied when no row is
        // there.
        if (row)
            _chapterData = *row;
        else
            _chapterData.reset();
        // The slots are rebuilt from nothing on each update; the old objects have to be destroyed
        // before the list is cleared, or nothing here would refer to them any more.
        for (auto& item : _rewardItemList)
            if (item) item->Owner().Destroy();
        _rewardItemList.clear();
        if (!row) {
            HideReward();
            ShowButton(Button_Claim, false);
            continue;
        }
        const std::vector<RewardItem> shown = ShownList(*row);
        // Sets the button and state text as well as returning whether the reward was taken, which
        // each slot below needs for its own look.
        const bool isComplete = UpdateRewardState(row->Chapter, row->Wave);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            engine::SceneObject* o =
                tsRewardSlotRoot ? engine::Engine::Current().Res().Instantiate(goRewardSlotBase, tsRewardSlotRoot.Get())
                                 : nullptr;
            StageRewardItem* item = o ? o->GetComponent<StageRewardItem>() : nullptr;
            if (!item) continue;
            // Slots stand 130 apart and centred on the root: three land at -130, 0 and 130, two at
            // -65 and 65.
            const float x = 130.0f * (static_cast<float>(k) - static_cast<float>(shown.size() - 1) / 2.0f);
            o->GetTransform().SetLocalPosition({x, 0, 0});
            item->Init(static_cast<int>(k), &shown[k], false, isComplete);
            _rewardItemList.emplace_back(item);
        }
        Utils::SetShown(goReward.Get(), true);
    }
}

// The chapter index is zero-based and shown from one. For chapter 2 and wave 30, Korean fills the
// pattern with 3 then 30, other languages with 30 then 3, so the placeholders in each text must
// keep to that order.
std::string Popup_StageReward::PendingText(int chapter, int wave) {
    const std::string pattern = Utils::GetLocalizeValue(E_LocalizeKey::rewardDesc);
    if (Utils::GetLanguageKey() == E_LanguageKey::eKor) return TextFormat::Fill(pattern, {chapter + 1, wave});
    return TextFormat::Fill(pattern, {wave, chapter + 1});
}

bool Popup_StageReward::UpdateRewardState(int chapter, int wave) {
    // Button and text are cleared first, so each outcome below sets only what it shows: taken
    // gives the complete text, reached gives the button, and otherwise the pending text appears.
    ShowButton(Button_Claim, false);
    if (text_Complete) text_Complete->SetText("");
    // A cleared chapter counts as reached whatever its last wave says. Without that, a last wave
    // of 15 leaves a reward for wave 20 pending.
    const bool reached = Utils::GetChapterClearedLastWave(chapter) >= wave || Utils::GetChapterCleared(chapter);
    const bool taken = ChapterWaveRewardText::Holds(SaveData::dic_chapterClearedReward, chapter, wave);
    if (taken) {
        if (text_Complete) text_Complete->SetText(Utils::GetLocalizeValue(E_LocalizeKey::rewardComplete));
        return true;
    }
    if (reached) {
        ShowButton(Button_Claim, true);
        return false;
    }
    if (text_Complete) text_Complete->SetText(PendingText(chapter, wave));
    return false;
}

void Popup_StageReward::OnClaim() {
    LoginController* login = LoginController::instance.Get();
    // _claiming stays set until Claimed runs, so a second press during the save cannot start
    // another claim.
    if (_claiming || !_chapterData || !login) return;
    _claiming = true;
    // Copied because the carousel may turn during the save and put another row into _chapterData;
    // the grant has to match the row that was recorded.
    const ChapterRewardData row = *_chapterData;
    PlayerPrefsData::SetIntData(PlayerPrefsCustomKey::ReceiveReward(row.Chapter, row.Wave), 1);
    // The save runs on the sign-in controller: closing this popup meanwhile must not cut it short
    // between the server's record and the grant.
    engine::Ref<Popup_StageReward> self(this);
    login->StartRoutine(login->CoSaveChapterWaveReward(row.Chapter, row.Wave, [self, row](bool success) {
        if (self) {
            self->Claimed(success, row);
        } else if (success) {
            // The popup is gone but the server has recorded the claim, so the rewards must still
            // be given. There is no carousel to release, hence the empty callback.
            GrantRow(row, {});
            if (WorldMapController* map = WorldMapController::instance.Get()) map->UpdateNewIcon();
        }
    }));
}

// Static, so that it also works after the popup has gone. The closed callback is passed on to the
// common reward popup.
void Popup_StageReward::GrantRow(const ChapterRewardData& row, Action closed) {
    std::vector<RewardItem> list;
    if (row.redgem > 0) list.emplace_back(ITEM_TYPE::REDJAM, -1, row.redgem);
    if (row.gold > 0) list.emplace_back(ITEM_TYPE::GOLD, -1, row.gold);
    Utils::RandomPieceSet(list, row.randomPieceNumber, row.pieceType);
    if (row.Character > 0) list.emplace_back(ITEM_TYPE::TANK, row.Character, 1);
    Popup_CommonReward::ShowGranting(Utils::GetLocalizeValue(E_LocalizeKey::StageClearTitle),
                                     Utils::GetLocalizeValue(E_LocalizeKey::StageClearDesc), list, std::move(closed));
}

// Clears _claiming before looking at the result, so a failed save can be tried again. Only a
// success goes on to the grant.
void Popup_StageReward::Claimed(bool success, ChapterRewardData row) {
    _claiming = false;
    UpdateRewardState(row.Chapter, row.Wave);
    if (!success) return;
    // The cards hold still while the rewards show.
    if (rewardScroll) rewardScroll->isScroll = true;
    engine::Ref<Popup_StageReward> self(this);
    // Undoes the hold set above once the callback runs; the popup and its scroll are tested again
    // because either may have gone by then.
    GrantRow(row, [self] {
        if (self && self->rewardScroll) self->rewardScroll->isScroll = false;
    });
    if (WorldMapController* map = WorldMapController::instance.Get()) map->UpdateNewIcon();
    // Redraws the slots, whose complete state was fixed when they were created.
    UpdateChapter();
}

// Undoes what the map's reward button did on opening: drops the map's reference to this popup and
// shows the bottom and sub bars it had hidden.
void Popup_StageReward::ClosePopup(bool bEscape, Action callback, bool save) {
    if (WorldMapController* map = WorldMapController::instance.Get()) map->stageReward.Reset();
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
    LowerBlock();
    if (WorldUIController* ui = WorldUIController::instance.Get()) {
        Utils::SetShown(ui->goBottomUI.Get(), true);
        Utils::SetShown(ui->goSubUI.Get(), true);
    }
}
