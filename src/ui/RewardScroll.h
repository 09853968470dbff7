#pragma once
// The stage reward popup's carousel of five cards over the chapter reward rows: the cards follow a
// horizontal drag, and a release past half a card (or a drag past 70 %) moves one row; otherwise,
// and beyond the first or last row, they return.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

class RewardScroll : public engine::Component {
public:
    static constexpr int kCardCount = 5;

    // The popup's side of the carousel, set by the popup.
    std::function<void()> Del_HideReward;        // hide the centre card's reward area
    std::function<void(bool)> Del_CardsRotated;  // a row was moved (true: forward); rotate the card data alike
    std::function<void()> Del_UpdateChapter;     // refresh the five cards after a move or return
    int rowCount = 0;                            // rows of the chapter reward table

    engine::Vec2 vStartPos;
    int ContentWidth = 800;
    float centerY = 135.0f;
    float sideY = 450.0f;
    engine::Ref<engine::SceneObject> tsRoot;
    // The five cards, left to right.
    std::vector<engine::Ref<engine::SceneObject>> tsChapter;
    bool move = false;
    bool isScroll = false;
    int centerPage = 0;

    void InitPosition();
    void PrevPage();
    void NextPage();
    bool isPrevButtonOn() const { return centerPage > 0; }
    bool isNextButtonOn() const { return centerPage + 1 < rowCount; }

    // Moves (or with isReturn brings back) the cards by `progress` of a slot; isR is toward the left.
    void UpdatePage(bool isR, float progress, bool isReturn);
    engine::Routine SetPage(std::function<void()> callback, bool isR, bool isReturn);

    // Slot i of the five: its position and scale.
    engine::Vec3 SlotPosition(int i) const;
    static engine::Vec3 SlotScale(int i);

protected:
    void Awake() override;
    void Update() override;

private:
    void StartSetPage(bool isR, bool isReturn);
    void PlaceBetween(int card, int fromSlot, int toSlot, float progress);

    engine::RoutineId _coPage;
};
