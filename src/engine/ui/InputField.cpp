/*
 * Holds one line of UTF-8 text, edited at its end. New text passes through Filter, and a change
 * updates the shown text and placeholder before listeners hear of it. One slot shared by all
 * fields holds the focus, so at most one field at a time reacts to keys; a click takes it, and a
 * press elsewhere, Return or disabling gives it up.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
Ref<InputField>& FocusSlot() {
    static Ref<InputField> focused;
    return focused;
}
}  // namespace

InputField::~InputField() {
    if (FocusSlot().Get() == this) FocusSlot().Reset();
}

InputField* InputField::Focused() { return FocusSlot().Get(); }
bool InputField::IsFocused() const { return FocusSlot().Get() == this; }

// Room counts code points, not bytes. The current text_ matters too, since it decides whether a
// minus sign may still come first.
std::string InputField::Filter(std::string_view typed, std::size_t room) const {
    const std::string clean = Utf8::IsValid(typed) ? std::string(typed) : Utf8::Sanitize(typed);
    std::string out;
    std::size_t count = 0;
    char32_t cp;
    for (std::size_t i = 0; i < clean.size() && count < room;) {
        const std::size_t n = Utf8::Decode(clean, i, cp);
        const std::string_view ch = std::string_view(clean).substr(i, n);
        i += n;
        // One line only: control characters (line breaks, tabs) never enter the field.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (contentType_ == ContentType::IntegerNumber) {
            // A minus is kept only as the very first character, so "1-2" becomes "12".
            const bool sign = cp == '-' && text_.empty() && out.empty();
            if (!(cp >= '0' && cp <= '9') && !sign) continue;
        }
        out += ch;
        ++count;
    }
    return out;
}

void InputField::SetText(std::string text) {
    const std::size_t room = characterLimit_ ? characterLimit_ : static_cast<std::size_t>(-1);
    std::string previous = std::move(text_);
    // Must be empty before Filter runs, or a new "-5" would lose its sign.
    text_.clear();
    text_ = Filter(text, room);
    if (text_ != previous) Changed();
    else Refresh();
}

void InputField::InsertText(std::string typed) {
    if (!Usable()) return;
    const std::size_t length = Utf8::Length(text_);
    // Also keeps the subtraction below from wrapping when the text is already at its limit.
    if (characterLimit_ && length >= characterLimit_) return;
    const std::size_t room = characterLimit_ ? characterLimit_ - length : static_cast<std::size_t>(-1);
    const std::string add = Filter(typed, room);
    if (add.empty()) return;
    text_ += add;
    Changed();
}

void InputField::Backspace() {
    if (!Usable()) return;
    if (Utf8::PopBack(text_)) Changed();
}

void InputField::SetCharacterLimit(std::size_t limit) {
    characterLimit_ = limit;
    if (limit && Utf8::Length(text_) > limit) {
        text_ = std::string(Utf8::Prefix(text_, limit));
        Changed();
    }
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    // Filters the present text again under the new type: "a1b2" turns into "12" for IntegerNumber.
    SetText(text_);
}

std::string InputField::DisplayText() const {
    if (contentType_ != ContentType::Password) return text_;
    return std::string(Utf8::Length(text_), '*');
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    Refresh();
}

void InputField::SetPlaceholder(SceneObject* placeholder) {
    placeholder_ = placeholder;
    Refresh();
}

void InputField::Changed() {
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) t->SetText(DisplayText());
    if (SceneObject* p = placeholder_.Get()) p->SetActive(text_.empty());
}

void InputField::Focus() {
    if (!Usable() || IsFocused()) return;
    // The other field must end first: once the slot is overwritten, its EndEdit would return early
    // and raise no onEndEdit.
    if (InputField* other = Focused()) other->EndEdit();
    FocusSlot() = this;
}

void InputField::EndEdit() {
    if (!IsFocused()) return;
    // Freed before the listeners run, so one that disables this field does not raise onEndEdit a
    // second time.
    FocusSlot().Reset();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    // Update compares this frame number with the current one to tell a press on this field from a
    // press elsewhere.
    pressedFrame_ = Engine::Current().Clock().frameCount;
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

void InputField::Update() {
    if (!IsFocused()) return;
    Engine& engine = Engine::Current();
    // A press that landed anywhere but on this field takes the focus away.
    if (engine.Pointer().WasPressedThisFrame() && pressedFrame_ != engine.Clock().frameCount) {
        EndEdit();
        return;
    }
    if (engine.Keys().GetKeyDown(KeyCode::Backspace)) Backspace();
    if (engine.Keys().GetKeyDown(KeyCode::Return)) EndEdit();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    EndEdit();
}

}  // namespace engine
