#pragma once
// Finds what a script line points at among the elements on screen: a path pattern matches the tail
// of an element's path ("..." stands for any number of names in between; a leading "/" anchors it
// at the root), a text matches the text and input elements that show it, a point is itself.
#include <string>
#include <vector>

#include "app/DriveScript.h"
#include "engine/ui/UiScanner.h"

class TargetFinder {
public:
    struct Found {
        bool ok = false;
        const engine::UiElement* element = nullptr;  // none for a point outside every element
        engine::Vec2 point;                           // where a press goes: the middle of what shows
        std::string problem;                          // when not ok: no match, or more than one
        std::vector<std::string> candidates;          // when not ok: what the script may have meant
    };

    static std::vector<const engine::UiElement*> Matches(const std::vector<engine::UiElement>& elements,
                                                         const DriveTarget& target);
    // Exactly one match.
    static Found Find(const std::vector<engine::UiElement>& elements, const DriveTarget& target);
    static bool PathMatches(const std::string& pattern, const std::string& path);
    // "path (kind, "text")" for a candidate list.
    static std::string Describe(const engine::UiElement& e);
};
