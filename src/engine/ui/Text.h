#pragma once
// A UI text: UTF-8, drawn at a font size with an alignment and a colour, optionally in capitals.
#include <string>

#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    Text() : Graphic(Color{0.196f, 0.196f, 0.196f, 1.0f}, false) {}
    explicit Text(std::string text) : Text() { SetText(std::move(text)); }

    // Broken UTF-8 is repaired (each bad byte becomes U+FFFD) so that nothing downstream sees it.
    void SetText(std::string text);
    const std::string& GetText() const { return text_; }
    // What is drawn: the text, in capitals when upperCase is set.
    std::string DisplayText() const;

    int FontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }

    bool upperCase = false;

private:
    std::string text_;
    int fontSize_ = 14;
    Alignment alignment_ = Alignment::UpperLeft;
};

}  // namespace engine
