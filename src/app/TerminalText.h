#pragma once
// Player-written text (nicknames, stored rows, notices) made safe for an operator's terminal:
// control characters, which could move the cursor, retitle the window or fake output, are shown
// as escapes instead of reaching the terminal.
#include <string>
#include <string_view>

class TerminalText {
public:
    // Bytes below 0x20, DEL and the C1 controls (U+0080 to U+009F) become "\xNN" (or "\u0085");
    // a backslash becomes "\\" so that an escape in the output always means one in the text.
    static std::string Escape(std::string_view text);
};
