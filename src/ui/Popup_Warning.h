#pragma once
// The short message of a refused action: one line of text that stands for a while, folds away,
// closes itself and then calls back.
#include <string>

#include "engine/Ref.h"
#include "ui/PopupBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class Popup_Warning : public PopupBase {
public:
    // Set by the template: the message panel and its text.
    engine::Ref<engine::SceneObject> _ts;
    engine::Ref<engine::Text> msg;

    void InitUI() override;
    // The back key does not cut a playing message short: it closes itself and its callback must run.
    void ClosePopup(bool bEscape, Action callback, bool save) override;
    // Shows `text` for `time` seconds, then closes and calls `callback`. A message still playing
    // ends at once with its own callback; the new one then plays in full in the same popup.
    void ShowMsg(std::string text, Action callback, float time);
    bool IsPlaying() const;

private:
    engine::Routine PlayMsg();
    engine::Transform& Panel();

    bool _isInit = false;
    Action _callback;
    float _playTime = 1.0f;
    engine::RoutineId _co;
};
