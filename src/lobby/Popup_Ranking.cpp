/*
 * Shows a long list with a small set of reused rows. OpenPopup clears the old data, builds up to
 * kRows placeholder rows and asks the login controller for the ranking; OnRanking stores the
 * answer, fills the rows and lets Update follow the scroll. UpdateData then moves blocks of rows
 * from one end of the list to the other. While _isUpdateData is true Update does nothing, so
 * scrolling cannot move rows before the data is in.
 */
#include "lobby/Popup_Ranking.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "lobby/RankingItem.h"
#include "online/LoginController.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"

void Popup_Ranking::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (close) close->InitButton([this] { ClosePopup(false, {}, true); });
        if (guide)
            guide->InitButton([this] {
                PopupController* popups = PopupController::instance.Get();
                if (!popups) return;
                popups->ChanageBlockLastSibling(&Owner());
                if (PopupBase* p = popups->GetPopupBase(E_POPUP::RankingGuide)) p->OpenPopup();
            });
    }
    _isUpdateData = true;
}

void Popup_Ranking::OpenPopup() {
    PopupBase::OpenPopup();
    _isUpdateData = true;
    rankinfoList.clear();
    myRankInfo.reset();
    InitRankingItem();
    // The answer may come after the popup is gone, so the callback tests a Ref instead of using
    // this.
    engine::Ref<Popup_Ranking> self(this);
    if (LoginController* login = LoginController::instance.Get(); login && login->Owner().ActiveInHierarchy())
        login->UpdateRanking([self](const std::vector<UserRankInfo>& list, const std::optional<UserRankInfo>& mine) {
            if (self) self->OnRanking(list, mine);
        });
}

void Popup_Ranking::OnRanking(const std::vector<UserRankInfo>& list, const std::optional<UserRankInfo>& mine) {
    rankinfoList = list;
    if (rankinfoList.size() > static_cast<std::size_t>(RANKING_MAX)) rankinfoList.resize(RANKING_MAX);
    myRankInfo = mine;
    SetData();
    _isUpdateData = false;
}

void Popup_Ranking::InitRankingItem() {
    for (engine::SceneObject* o : {tsRanking.Get(), tsRoot.Get()}) {
        if (!o) continue;
        const engine::Vec3 p = o->GetTransform().LocalPosition();
        o->GetTransform().SetLocalPosition({p.x, 0, 1});
    }
    _prevUpdateY = 0;
    for (auto& row : _rankingline)
        if (row) row->Owner().Destroy();
    _rankingline.clear();
    if (!tsRoot) return;
    for (int k = 0; k < kRows; ++k) {
        engine::SceneObject* o = engine::Engine::Current().Res().Instantiate(goRankingItemBase, tsRoot.Get());
        RankingItem* row = o ? o->GetComponent<RankingItem>() : nullptr;
        if (!row) break;
        row->SetData(k, "-", 0, 0, false);
        _rankingline.emplace_back(row);
    }
    Layout();
}

std::vector<RankingItem*> Popup_Ranking::Rows() const {
    std::vector<RankingItem*> rows;
    if (!tsRoot) return rows;
    for (std::size_t i = 0; i < tsRoot->ChildCount(); ++i) {
        engine::SceneObject* child = tsRoot->Child(i);
        // Rows just destroyed by InitRankingItem can still be children while the new ones are laid
        // out; counting them would push the new rows down.
        if (!child->IsPendingDestroy())
            if (auto* row = child->GetComponent<RankingItem>()) rows.push_back(row);
    }
    return rows;
}

void Popup_Ranking::Layout() {
    const float h = static_cast<float>(itemBaseHeight);
    int k = 0;
    for (RankingItem* row : Rows()) {
        const engine::Vec3 p = row->GetTransform().LocalPosition();
        // Rows hang downwards, placed by their centres: with a height of 100 they stand at -50,
        // -150, -250 and so on.
        row->GetTransform().SetLocalPosition({p.x, -h * (static_cast<float>(k++) + 0.5f), p.z});
    }
}

// A line past the end of the list gets a dash, so a short ranking still fills every row.
void Popup_Ranking::Fill(RankingItem& row, int line) {
    if (line >= 0 && line < static_cast<int>(rankinfoList.size())) {
        const UserRankInfo& info = rankinfoList[static_cast<std::size_t>(line)];
        row.SetData(line, info.s_name(), info.n_score(), info.n_wave(), false);
    } else {
        row.SetData(line, "-", 0, 0, false);
    }
}

void Popup_Ranking::SetData() {
    int k = 0;
    for (RankingItem* row : Rows()) Fill(*row, k++);
    if (!myRankingItem) return;
    if (myRankInfo)
        myRankingItem->SetData(myRankInfo->n_rank(), myRankInfo->s_name(), myRankInfo->n_score(), myRankInfo->n_wave(), true);
    else
        myRankingItem->SetData(-1, "", 0, 0, true);
}

void Popup_Ranking::Update() {
    if (!_isUpdateData) UpdateData();
}

void Popup_Ranking::UpdateData() {
    if (!tsRanking || !tsRoot) return;
    const int y = static_cast<int>(tsRanking->GetTransform().LocalPosition().y);
    const int h = itemBaseHeight;
    // This copy keeps the old order while the sibling changes below rearrange the children, so its
    // indexes stay valid in both loops.
    std::vector<RankingItem*> rows = Rows();
    if (rows.empty()) return;
    auto moveRoot = [this](int dy) {
        const engine::Vec3 p = tsRoot->GetTransform().LocalPosition();
        tsRoot->GetTransform().SetLocalPosition({p.x, p.y + static_cast<float>(dy), p.z});
    };
    _isUpdateData = true;
    if (y > _prevUpdateY + 10 * h) {
        const int last = rows.back()->Index;
        if (last + 1 < RANKING_MAX) {
            _prevUpdateY += kBlock * h;
            moveRoot(-kBlock * h);
            for (int i = 0; i < kBlock; ++i) {
                RankingItem* row = rows[static_cast<std::size_t>(i)];
                row->Owner().SetAsLastSibling();
                Fill(*row, last + 1 + i);
            }
            Layout();
        }
    } else if (y < _prevUpdateY + kBlock * h) {
        const int first = rows.front()->Index;
        if (first > 0) {
            _prevUpdateY -= kBlock * h;
            moveRoot(kBlock * h);
            // The last row takes the line just before first and goes on top, the next one the line
            // before that: with first = 5 they get 4, 3, 2 and so on, which leaves the lines in
            // rising order.
            for (int i = 0; i < kBlock && first - 1 - i >= 0; ++i) {
                RankingItem* row = rows[rows.size() - 1 - static_cast<std::size_t>(i)];
                row->Owner().SetAsFirstSibling();
                Fill(*row, first - 1 - i);
            }
            Layout();
        }
    }
    _isUpdateData = false;
}

void Popup_Ranking::ClosePopup(bool bEscape, Action callback, bool save) {
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
    LowerBlock();
}
