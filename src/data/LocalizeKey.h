#pragma once
// Fills a scene text element with the text of its key in the current language. A language change
// shows the next time the element is enabled; an element that stays enabled keeps its text.
#include <string>

#include "data/E_LanguageKey.h"
#include "data/E_LocalizeKey.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class Text;
}

class LocalizeKey : public engine::Component {
public:
    E_LocalizeKey key = E_LocalizeKey::cancel;
    // A text key of the table that has no member of its own; when set it is shown instead of `key`.
    std::string textKey;
    bool isUpper = false;                // show the text in capitals
    engine::Ref<engine::Text> text;      // the element; the Text on this object when not set
    bool isSetText = false;              // the element shows the text of the current language
    E_LanguageKey _lanKey = E_LanguageKey::eSystem;  // the language the text was set for

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
