#pragma once
// Base of every popup: one-time interface set-up, open actions, close actions, and an optional
// save of the player's records before the popup finally closes.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "ui/E_POPUP.h"

class PopupBase : public engine::Component {
public:
    using Action = std::function<void()>;

    // Run once by OpenPopup / CloseCallback, then emptied.
    std::vector<Action> Del_Open;
    std::vector<Action> Del_Close;
    // When false, asking for this kind while one is open gives the open one.
    bool EnableDuplicate = false;

    E_POPUP GetPopupType() const { return _popupType; }

    // Stores the kind, then runs InitUI.
    void SetPopup(E_POPUP popupType);

    // Binds the buttons and fixed texts; runs on every GetPopup, so bindings go behind a flag.
    virtual void InitUI() = 0;
    virtual void OpenPopup();
    // `bEscape` is true when the back key asks; with `save` and unsaved records, the records are
    // saved first and the popup stays open until they are.
    virtual void ClosePopup(bool bEscape, Action callback, bool save);

    // Closes (saving first when asked), runs `callback` and then `stored` once closed, and puts the
    // popup block behind the popups again.
    void CloseThenRun(bool bEscape, Action callback, Action stored, bool save);

    // Saves every record, then closes and runs the callback.
    engine::Routine SaveAllData(Action callback);
    void CloseCallback();

    // True while a save-before-close is running; further close requests wait for it.
    bool IsSaving() const { return _saving; }

    // The records have changes not yet sent to the server.
    static bool HasUnsavedChanges();

    // Puts the popup block behind every popup again, as a popup does once it closes.
    static void LowerBlock();

protected:
    E_POPUP _popupType = E_POPUP::Quit;

private:
    static void RunActions(std::vector<Action>& actions);

    bool _saving = false;
};
