#pragma once
// A game-driver script: one command per line, `#` to the end of a line is a comment. The whole text
// is read and checked before anything runs; a bad line is reported with its number.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

// What a line points at: a scene path or its tail ("Popup_Shop/.../buyGem", "gameStart"), the
// element that shows a text (text:"Enter"), or a canvas point (at:X,Y).
struct DriveTarget {
    enum class Kind { Path, Text, At };
    Kind kind = Kind::Path;
    std::string value;  // the path pattern or the text
    engine::Vec2 at;
    // As a script writes it.
    std::string Describe() const;
};

struct DriveStep {
    enum class Op { Wait, Until, Tap, Drag, Scroll, Type, Key, Expect, ExpectRecord, AdvanceClock, Dump, Screenshot,
                    Bot, Restart, Admin, BackendFault };
    Op op = Op::Wait;
    int line = 0;         // 1-based
    std::string source;   // the line as written, without its comment
    std::vector<DriveTarget> targets;
    std::uint64_t frames = 0;  // wait: frames to step; until: the timeout in frames
    engine::Vec2 delta;        // scroll
    // until: visible / hidden; expect: visible, hidden, text, interactable, not-interactable; key: the
    // key; bot: greedy, idle or off; expect-record: the operator.
    std::string word;
    std::string text;   // type and expect text: the text; expect-record: the field; dump, screenshot: the file
    std::string value;  // expect-record: the value
    std::chrono::milliseconds clock{0};  // advance-clock
    std::vector<std::string> args;       // admin
};

struct DriveScript {
    std::vector<DriveStep> steps;
    // Comment lines before the first command of the form "# name: value" ("# data: fresh").
    std::vector<std::pair<std::string, std::string>> header;

    // The script, or none with `error` ("line 3: ...").
    static std::optional<DriveScript> Parse(std::string_view text, std::string& error);
    bool Uses(DriveStep::Op op) const;
};
