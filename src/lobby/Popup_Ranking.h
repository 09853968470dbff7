#pragma once
// The event ranking: up to 100 lines shown through a pool of 25 rows that move and refill in blocks
// of five as the list scrolls, and the player's own line in a row of its own.
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "online/UserRankInfo.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
}
namespace CustomUI {
class CommonButton;
}
class RankingItem;

class Popup_Ranking : public PopupBase {
public:
    static constexpr int RANKING_MAX = 100;
    static constexpr int kRows = 25;
    static constexpr int kBlock = 5;

    // Set by the template.
    engine::Ref<CustomUI::CommonButton> close;
    engine::Ref<CustomUI::CommonButton> guide;
    int itemBaseHeight = 80;
    engine::Ref<engine::SceneObject> tsRanking;
    engine::Ref<engine::SceneObject> tsRoot;
    // The template path of one row.
    std::string goRankingItemBase;
    engine::Ref<RankingItem> myRankingItem;

    std::vector<UserRankInfo> rankinfoList;
    std::optional<UserRankInfo> myRankInfo;

    void InitUI() override;
    void OpenPopup() override;
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    void InitRankingItem();
    void SetData();
    void UpdateData();

    // The rows in their order under tsRoot.
    std::vector<RankingItem*> Rows() const;
    bool IsLoading() const { return _isUpdateData; }
    // Takes a ranking as its answer would (the popup's own request calls this).
    void OnRanking(const std::vector<UserRankInfo>& list, const std::optional<UserRankInfo>& mine);

protected:
    void Update() override;

private:
    void Fill(RankingItem& row, int line);
    void Layout();

    bool _isInit = false;
    int _prevUpdateY = 0;
    bool _isUpdateData = true;
    std::vector<engine::Ref<RankingItem>> _rankingline;
};
