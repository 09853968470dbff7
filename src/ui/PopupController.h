#pragma once
// Owner of every popup: creates them from their templates on first use, keeps the stack of open
// popups and a cache of closed ones, and moves the input block that covers everything beneath the
// top popup. Its object is the popup canvas; its popups are its children and survive scene changes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"
#include "core/BaseController.h"
#include "shell/PopupLayer.h"
#include "ui/E_POPUP.h"
#include "ui/PopupBase.h"

namespace engine {
class Canvas;
class SceneObject;
}  // namespace engine
class WorldUIController;

class PopupController : public BaseController, public PopupLayer {
public:
    using Action = PopupBase::Action;

    static inline engine::Ref<PopupController> instance;
    static constexpr std::string_view basePath = "Prefabs/Popup/Popup_{0}";
    // Name of the block object among the controller's children.
    static constexpr std::string_view kBlockName = "Block";

    // The popup canvas (its own object's canvas unless the scene sets another).
    engine::Ref<engine::Canvas> canvas;
    // The lobby interface while the world scene is loaded.
    engine::Ref<WorldUIController> worldUI;
    // The popup beneath which the block returns when it is lowered again.
    engine::Ref<engine::SceneObject> goLastObject;

    // The template path of a kind: "Prefabs/Popup/Popup_Common" for Common.
    static std::string TemplatePath(E_POPUP popupType);

    // A ready popup of the kind, placed on top (OpenPopup is not called), or none when its template
    // is missing or is not a T.
    template <typename T = PopupBase>
    T* GetPopup(E_POPUP popupType, Action openAction = {}, Action closeAction = {}) {
        bool placed = false;
        PopupBase* popup = Place(popupType, std::move(openAction), std::move(closeAction), placed);
        if (!popup) return nullptr;
        if (T* typed = dynamic_cast<T*>(popup)) return typed;
        Mismatch(*popup, placed);
        return nullptr;
    }
    PopupBase* GetPopupBase(E_POPUP popupType, Action openAction = {}, Action closeAction = {});

    bool IsPopupOpen() const;
    // The top popup; none when nothing is open.
    PopupBase* CurPopupOpen() const;
    // The open popups in the order they were opened; the last is on top.
    const std::vector<engine::Ref<PopupBase>>& GetOpenPopupList() const { return _openedPopupList; }
    const std::vector<engine::Ref<PopupBase>>& GetClosedPopupList() const { return _closeedPopupList; }

    // Raise the block to the top (remembering `obj` to return beneath it), and lower it again.
    void ChanageBlockLastSibling(engine::SceneObject* obj);
    void ChangeBlockBeforeSibling();
    engine::SceneObject* Block() const { return _block.Get(); }

    // The quit question of the back key in the lobby, opened on top.
    PopupBase* OpenQuitPopup();

    // Binds the popup canvas to the current main camera (after every scene load).
    void InputMainCamera();

    void Init() override;
    void InitPopups() override { Init(); }
    void OnBackKey(bool inLobby) override;
    void InitCache() override;

private:
    engine::SceneObject& PopupParent();
    // Takes a popup off the stack into the cache; the close handler of every placed popup.
    void OnPopupClosed(const engine::Ref<PopupBase>& popup);
    // GetPopup's steps; `placed` tells whether the popup was put on top (not an open one handed out).
    PopupBase* Place(E_POPUP popupType, Action openAction, Action closeAction, bool& placed);
    // A popup of another class than asked: a just-placed one goes back to the cache, actions unrun.
    void Mismatch(PopupBase& popup, bool placed);
    void PruneDead();

    std::vector<engine::Ref<PopupBase>> _openedPopupList;
    std::vector<engine::Ref<PopupBase>> _closeedPopupList;
    engine::Ref<engine::SceneObject> _popupParent;
    engine::Ref<engine::SceneObject> _block;
    int _BlockSibling = 0;
};
