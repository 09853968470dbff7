#pragma once
// The first controller of a run: initialises the data tables and the popup manager, holds the
// player's user info and the battle about to be played, and handles the back key in every scene.
#include <memory>

#include "engine/Ref.h"
#include "core/BaseController.h"

class PopupLayer;
class UserInfo;

class MainController : public BaseController {
public:
    static inline engine::Ref<MainController> instance;

    // The chapter of the next or current battle, 0-based; ConstValue::EVENTMAP_INDEX is the event map.
    int curChapterIndex = 0;
    // The deck (0 to 4) the battle draws its tanks from.
    int selectedDeck = 0;

    MainController();
    ~MainController() override;

    // Created by InitCache.
    UserInfo* userInfo() { return _userInfo.get(); }

    void Init() override;
    void InitCache() override;

protected:
    void Update() override;

private:
    static PopupLayer* FindPopupLayer();

    std::unique_ptr<UserInfo> _userInfo;
};
