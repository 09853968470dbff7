/*
 * Repairs text when it is stored, so DisplayText always capitalises valid UTF-8.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Utf8.h"

namespace engine {

void Text::SetText(std::string text) {
    text_ = Utf8::IsValid(text) ? std::move(text) : Utf8::Sanitize(text);
}

std::string Text::DisplayText() const { return upperCase ? Utf8::ToUpper(text_) : text_; }

}  // namespace engine
