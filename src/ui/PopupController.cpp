/*
 * Hands out popups by kind and tracks them in two lists: the open ones, newest last, and the
 * closed ones kept for reuse. Place looks for an open popup, then a closed one, then builds one
 * from its template, and queues OnPopupClosed among its close actions, which moves it to the
 * closed list. A dimming block behind the popups goes off when the open list is empty. The back
 * key closes the newest popup or asks to quit.
 */
#include "ui/PopupController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/Popup_Quit.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

std::string PopupController::TemplatePath(E_POPUP popupType) {
    std::string path(basePath);
    // The kind's name replaces {0}, which basePath must contain: without it find gives npos and
    // replace throws.
    path.replace(path.find("{0}"), 3, ToString(popupType));
    return path;
}

void PopupController::Init() {
    BaseController::Init();
    engine::Engine::Current().MarkSurvive(Owner());
    _popupParent = &Owner();
}

void PopupController::InitCache() {
    instance = this;
    _openedPopupList.clear();
    _closeedPopupList.clear();
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    if (!_block) {
        if (engine::SceneObject* found = Owner().FindChild(kBlockName)) {
            _block = found;
        } else {
            // A scene without its own block gets a full-screen dim that takes every touch.
            engine::SceneObject& block = Owner().CreateChild(std::string(kBlockName));
            block.GetTransform().SetSize({720.0f, 1280.0f});
            auto& image = block.AddComponent<engine::Image>();  // no sprite: a plain dim
            image.SetColor({0.0f, 0.0f, 0.0f, 0.6f});
            image.raycastTarget = true;
            block.SetActive(false);
            _block = &block;
        }
    }
    _block->SetAsFirstSibling();
}

engine::SceneObject& PopupController::PopupParent() { return _popupParent ? *_popupParent : Owner(); }

// Runs before the searches in Place, which use the entries without a null check.
void PopupController::PruneDead() {
    std::erase_if(_openedPopupList, [](const engine::Ref<PopupBase>& p) { return !p; });
    std::erase_if(_closeedPopupList, [](const engine::Ref<PopupBase>& p) { return !p; });
}

PopupBase* PopupController::GetPopupBase(E_POPUP popupType, Action openAction, Action closeAction) {
    bool placed = false;
    return Place(popupType, std::move(openAction), std::move(closeAction), placed);
}

// Sets placed only when this call put the popup on the stack. When an open instance is returned,
// both actions passed in are dropped.
PopupBase* PopupController::Place(E_POPUP popupType, Action openAction, Action closeAction, bool& placed) {
    placed = false;
    PruneDead();
    // A kind without duplicates hands out its open instance untouched. The open list is searched
    // before the cache so that a cached instance of the kind stays in the cache for later.
    for (const auto& open : _openedPopupList) {
        if (open->GetPopupType() == popupType && !open->EnableDuplicate) {
            open->Owner().SetActive(true);
            return open.Get();
        }
    }

    PopupBase* popup = nullptr;
    auto cached = std::find_if(_closeedPopupList.begin(), _closeedPopupList.end(),
                               [popupType](const engine::Ref<PopupBase>& p) { return p->GetPopupType() == popupType; });
    if (cached != _closeedPopupList.end()) {
        popup = cached->Get();
        _closeedPopupList.erase(cached);
    } else {
        const std::string path = TemplatePath(popupType);
        engine::SceneObject* created = engine::Engine::Current().Res().Instantiate(path, &PopupParent());
        if (!created) {
            Utils::LogError("popup template not found: " + path);
            return nullptr;
        }
        popup = created->GetComponent<PopupBase>();
        if (!popup) {
            Utils::LogError("popup template has no popup on its root: " + path);
            created->Destroy();
            return nullptr;
        }
    }

    // Comes after the failure returns above, so a missing template does not raise the dim.
    if (popupType != E_POPUP::UserInfo && _block) _block->SetActive(true);

    engine::Transform& t = popup->GetTransform();
    // The canvas is flat: z scale 1 keeps the popup's transform invertible for hit tests.
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    // The popup is not in the list yet: the first gets z -1, and one opened over two others gets
    // -3.
    t.SetLocalPosition({0.0f, 0.0f, -static_cast<float>(_openedPopupList.size() + 1)});

    if (openAction) popup->Del_Open.push_back(std::move(openAction));
    if (closeAction) popup->Del_Close.push_back(std::move(closeAction));
    // Queued after closeAction, so the caller's action runs while the popup is still listed as
    // open; actions that CloseThenRun adds later run once it is off the stack. A close empties
    // Del_Close, so each placing queues this again.
    popup->Del_Close.push_back([self = engine::Ref<PopupController>(this), me = engine::Ref<PopupBase>(popup)] {
        if (self) self->OnPopupClosed(me);
    });

    // InitUI runs here, before a reused popup is switched on again; the open actions wait for
    // OpenPopup.
    popup->SetPopup(popupType);

    _openedPopupList.emplace_back(popup);
    popup->Owner().SetAsLastSibling();
    popup->Owner().SetActive(true);
    placed = true;
    return popup;
}

void PopupController::OnPopupClosed(const engine::Ref<PopupBase>& popup) {
    PruneDead();
    // The popup whose close ran this leaves the stack, wherever it stands in it.
    auto it = std::find(_openedPopupList.begin(), _openedPopupList.end(), popup);
    if (it != _openedPopupList.end()) {
        PopupBase* closing = it->Get();
        _openedPopupList.erase(it);
        closing->Owner().SetActive(false);
        _closeedPopupList.emplace_back(closing);
    }
    if (_openedPopupList.empty() && _block) _block->SetActive(false);
}

// Undoes a placing without running its actions. Clearing Del_Close also removes the OnPopupClosed
// hook, so the move to the closed list is done by hand. A popup that was already open stays as it
// is.
void PopupController::Mismatch(PopupBase& popup, bool placed) {
    Utils::LogError("popup " + std::string(ToString(popup.GetPopupType())) + " is not of the asked class");
    if (!placed) return;
    popup.Del_Open.clear();
    popup.Del_Close.clear();
    std::erase(_openedPopupList, engine::Ref<PopupBase>(&popup));
    popup.Owner().SetActive(false);
    _closeedPopupList.emplace_back(&popup);
    if (_openedPopupList.empty() && _block) _block->SetActive(false);
}

bool PopupController::IsPopupOpen() const {
    return std::any_of(_openedPopupList.begin(), _openedPopupList.end(),
                       [](const engine::Ref<PopupBase>& p) { return static_cast<bool>(p); });
}

// Walks from the back, where the newest popup is, and skips dead entries because a const method
// can't prune them.
PopupBase* PopupController::CurPopupOpen() const {
    for (auto it = _openedPopupList.rbegin(); it != _openedPopupList.rend(); ++it)
        if (*it) return it->Get();
    return nullptr;
}

// Pairs with ChangeBlockBeforeSibling. A second call in between would record the raised place as
// the one to return to.
void PopupController::ChanageBlockLastSibling(engine::SceneObject* obj) {
    if (obj) goLastObject = obj;
    if (!_block) return;
    _BlockSibling = _block->SiblingIndex();
    _block->SetAsLastSibling();
}

void PopupController::ChangeBlockBeforeSibling() {
    // The object's present index wins over the stored one, as siblings may have moved since.
    if (goLastObject) _BlockSibling = goLastObject->SiblingIndex();
    if (_block) _block->SetSiblingIndex(_BlockSibling);
    goLastObject.Reset();
}

PopupBase* PopupController::OpenQuitPopup() {
    Popup_Quit* quit = GetPopup<Popup_Quit>(E_POPUP::Quit);
    if (quit) quit->OpenPopup();
    return quit;
}

void PopupController::InputMainCamera() {
    if (canvas) canvas->SetWorldCamera(engine::Camera::Main());
}

void PopupController::OnBackKey(bool inLobby) {
    auto closeTop = [this] {
        // The last argument asks for saving, so with unsaved records the popup can stay open until
        // the save ends.
        if (PopupBase* top = CurPopupOpen()) top->ClosePopup(true, {}, true);
    };
    if (!inLobby) {
        if (IsPopupOpen()) closeTop();
        return;
    }
    // In the lobby the inventory and the shop are pages, not dialogs: back over them asks to quit.
    for (const auto& popup : GetOpenPopupList()) {
        if (!popup) continue;
        const E_POPUP kind = popup->GetPopupType();
        if (kind != E_POPUP::Inven && kind != E_POPUP::Shop) {
            closeTop();
            // Closing may erase from the list being walked, so the loop has to end here.
            return;
        }
    }
    // Reached with nothing open or with only those two kinds. A further press finds the Quit popup
    // open and closes the top one instead.
    OpenQuitPopup();
}
