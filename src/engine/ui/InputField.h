#pragma once
// A single-line UI text entry. A click focuses it; while focused, typed text arrives through
// InsertText (the platform sends its text input to InputField::Focused()), the Backspace key deletes
// and the Return key or a press elsewhere ends the edit, raising onEndEdit.
#include <cstddef>
#include <string>

#include "engine/Ref.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password, IntegerNumber };

    ~InputField() override;

    const std::string& GetText() const { return text_; }
    // Repaired to valid UTF-8, stripped of line breaks and control characters, cut to the limit.
    void SetText(std::string text);
    // What the text component shows: the text, or one '*' per character for a password.
    std::string DisplayText() const;

    std::size_t CharacterLimit() const { return characterLimit_; }
    // In characters (code points); 0 is no limit. A longer text is cut.
    void SetCharacterLimit(std::size_t limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // The text component that shows the entry, and the placeholder shown while it is empty.
    void SetTextComponent(Text* text);
    void SetPlaceholder(SceneObject* placeholder);

    // Typing: what does not fit the content type or the limit is dropped.
    void InsertText(std::string typed);
    void Backspace();

    bool IsFocused() const;
    void Focus();
    // Ends the edit (if focused) and raises onEndEdit with the text.
    void EndEdit();
    // The field that takes typed text now, if any.
    static InputField* Focused();

    Listeners<const std::string&> onValueChanged;
    Listeners<const std::string&> onEndEdit;

    bool TakesDrag() const override { return false; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    std::string Filter(std::string_view typed, std::size_t room) const;
    void Changed();
    void Refresh();

    std::string text_;
    std::size_t characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<SceneObject> placeholder_;
    std::uint64_t pressedFrame_ = 0;  // the frame of the last press on this field
};

}  // namespace engine
