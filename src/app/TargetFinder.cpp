/*
 * Finds the screen element that a drive target means, by path, by shown text or by point.
 * Matches() collects all candidates, and Find() turns them into one point or a problem with
 * suggestions. For paths and texts, exactly one match counts as success; a point is taken as it
 * is. Results hold pointers into the caller's element list, so that list must outlive them and
 * stay unchanged.
 */
#include "app/TargetFinder.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kMaxCandidates = 25;

// Keeps empty parts: "a//b" gives "a", "", "b", and "a/" ends with an empty part. Even an empty
// path yields one part, which is why back() on the result is valid.
std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Pattern parts from `i` against path parts from `j`, both to their ends.
bool MatchFrom(const std::vector<std::string>& p, std::size_t i, const std::vector<std::string>& s, std::size_t j) {
    if (i == p.size()) return j == s.size();
    if (p[i] == "...") {
        // "..." stands for any number of parts, none included: "a/.../c" matches both "a/c" and
        // "a/b/d/c". Going up to k == s.size() lets a "..." at the end match nothing.
        for (std::size_t k = j; k <= s.size(); ++k)
            if (MatchFrom(p, i + 1, s, k)) return true;
        return false;
    }
    return j < s.size() && p[i] == s[j] && MatchFrom(p, i + 1, s, j + 1);
}

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes beyond ASCII can have in a plain char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameLetters(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

}  // namespace

bool TargetFinder::PathMatches(const std::string& pattern, const std::string& path) {
    // A leading slash ties the pattern to the start of the path. "Panel/Buy" matches
    // "Canvas/Panel/Buy", starting at its second part; "/Panel/Buy" does not.
    const bool anchored = !pattern.empty() && pattern.front() == '/';
    const std::vector<std::string> p = Split(anchored ? pattern.substr(1) : pattern);
    const std::vector<std::string> s = Split(path);
    if (anchored) return MatchFrom(p, 0, s, 0);
    // Only the start moves. MatchFrom has to reach the end of the path, so "Canvas/Panel" does not
    // match "Canvas/Panel/Buy".
    for (std::size_t j = 0; j < s.size(); ++j)
        if (MatchFrom(p, 0, s, j)) return true;
    return false;
}

std::vector<const engine::UiElement*> TargetFinder::Matches(const std::vector<engine::UiElement>& elements,
                                                            const DriveTarget& target) {
    std::vector<const engine::UiElement*> out;
    switch (target.kind) {
        case DriveTarget::Kind::Path:
            for (const auto& e : elements)
                if (PathMatches(target.value, e.path)) out.push_back(&e);
            break;
        case DriveTarget::Kind::Text: {
            // Only texts and inputs are compared. Other kinds that carry a text are passed over
            // here, though Find may still suggest them.
            auto shows = [&](const engine::UiElement& e) { return (e.kind == "text" || e.kind == "input") && e.hasText; };
            for (const auto& e : elements)
                if (shows(e) && e.text == target.value) out.push_back(&e);
            // A text drawn in capitals still answers to the way it is written.
            if (out.empty())
                for (const auto& e : elements)
                    if (shows(e) && SameLetters(e.text, target.value)) out.push_back(&e);
            break;
        }
        case DriveTarget::Kind::At:
            // The topmost element under the point.
            for (auto it = elements.rbegin(); it != elements.rend(); ++it)
                if (it->rect.Contains(target.at)) {
                    out.push_back(&*it);
                    break;
                }
            break;
    }
    return out;
}

std::string TargetFinder::Describe(const engine::UiElement& e) {
    std::string d = e.path + " (" + e.kind;
    if (e.hasText) d += ", \"" + e.text + "\"";
    if (e.interactable) d += ", interactable";
    return d + ")";
}

TargetFinder::Found TargetFinder::Find(const std::vector<engine::UiElement>& elements, const DriveTarget& target) {
    Found found;
    const std::vector<const engine::UiElement*> matches = Matches(elements, target);
    if (target.kind == DriveTarget::Kind::At) {
        // A point succeeds even where no element lies; `element` is then null, so callers have to
        // check it before use.
        found.ok = true;
        found.point = target.at;
        found.element = matches.empty() ? nullptr : matches.front();
        return found;
    }
    if (matches.size() == 1) {
        found.ok = true;
        found.element = matches.front();
        found.point = found.element->rect.Center();
        return found;
    }
    // Several matches are a failure rather than a pick of the first. The message gives the full
    // number while the list stops at 25: 40 matches are reported as 40, with 25 described.
    if (matches.size() > 1) {
        found.problem = target.Describe() + " matches " + std::to_string(matches.size()) + " elements";
        for (const auto* e : matches)
            if (found.candidates.size() < kMaxCandidates) found.candidates.push_back(Describe(*e));
        return found;
    }
    found.problem = target.Describe() + " matches no element on screen";
    // Near misses first: the last name or the text found inside a path or a text; else what takes input.
    const std::string wanted = Lower(target.kind == DriveTarget::Kind::Path ? Split(target.value).back() : target.value);
    for (const auto& e : elements) {
        const bool near = Lower(e.path).find(wanted) != std::string::npos ||
                          (e.hasText && Lower(e.text).find(wanted) != std::string::npos);
        if (near && found.candidates.size() < kMaxCandidates) found.candidates.push_back(Describe(e));
    }
    // Reached only when nothing came near: the list then shows what can be pressed or read on the
    // screen, up to the same limit.
    if (found.candidates.empty())
        for (const auto& e : elements)
            if ((e.interactable || e.hasText) && found.candidates.size() < kMaxCandidates)
                found.candidates.push_back(Describe(e));
    return found;
}
