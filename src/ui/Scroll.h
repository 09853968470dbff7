#pragma once
// The world map's paged horizontal scroller: a drag past 70 % of a page turns it at once, a release
// past 30 % turns it, anything less snaps back; the content then glides onto the page.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
class ScrollView;
}  // namespace engine

class Scroll : public engine::Component {
public:
    // Run when the page changes (also when a drag snaps back to the same page).
    std::function<void()> delegate_CurPageChanged = [] {};
    // Run when the content has come to rest on a page, with the page: the lobby's chapter panel.
    std::function<void(int)> delegate_PageSettled;

    int _ContentWidth = 720;
    std::vector<engine::Ref<engine::SceneObject>> ChapterList;
    int curPage = 0;
    engine::Ref<engine::SceneObject> rt;
    engine::Ref<engine::ScrollView> sr;

    void PrevPage();
    void NextPage();
    void SetPage(int page);
    bool isPrevButtonOn() const { return curPage > 0; }
    bool isNextButtonOn() const { return curPage + 1 < PageCount(); }

    int PageCount() const { return static_cast<int>(ChapterList.size()); }
    bool IsMoving() const { return _move; }

protected:
    void Awake() override;
    void Update() override;

private:
    void GoPage(int page);
    engine::Routine ScrollMove();
    float ContentX() const;
    void SetScrollEnabled(bool on);
    void Settled();

    bool _move = false;
    engine::RoutineId _coMove;
};
