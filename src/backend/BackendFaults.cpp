/*
 * Parses fault rules from text and hands out their statuses to matching calls. Parse builds a Rule
 * without touching shared state; Add appends it to a list, and Take searches that list in the
 * order added and uses the first match.
 */
#include "backend/BackendFaults.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 10> kOperations = {"insert", "get",      "update",    "delete", "ranking-update",
                                                          "rank",   "rank-list", "notices",  "time",   "login"};

std::vector<std::string> Split(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = text.find(':', start);
        parts.emplace_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

// The length cap keeps std::stoi in range for the count: six digits reach 999999 at most.
bool Digits(const std::string& s, std::size_t maxLength) {
    return !s.empty() && s.size() <= maxLength &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::optional<BackendFaults::Rule> BackendFaults::Parse(std::string_view faultText, std::string& error) {
    const std::vector<std::string> parts = Split(faultText);
    const std::string usage = "\"" + std::string(faultText) + "\" is not OPERATION[:TABLE]:STATUS[:COUNT]";
    if (parts.size() < 2 || parts.size() > 4) {
        error = usage;
        return std::nullopt;
    }
    Rule rule;
    rule.operation = parts[0];
    if (std::find(kOperations.begin(), kOperations.end(), rule.operation) == kOperations.end()) {
        error = usage + ": unknown operation \"" + rule.operation + "\"";
        return std::nullopt;
    }
    // The status is the first all-digit part after the operation; a table name starts with a letter.
    std::size_t at = 1;
    // In "update:503" the status is at 1 and at stays there; in "update:purchase_products:503:1"
    // the table moves at to 2. An empty part, as in "get::503", leaves the rule open to any table.
    if (!Digits(parts[1], 3)) rule.table = parts[at++];
    if (at >= parts.size() || !Digits(parts[at], 3) || parts[at].size() != 3) {
        error = usage + ": the status must be three digits, like 503";
        return std::nullopt;
    }
    rule.status = parts[at++];
    if (at < parts.size()) {
        if (!Digits(parts[at], 6) || std::stoi(parts[at]) < 1) {
            error = usage + ": the count must be a whole number from 1";
            return std::nullopt;
        }
        rule.count = std::stoi(parts[at++]);
    }
    // Catches a part left over, as in "get:503:2:9", where at stops at 3 of 4.
    if (at != parts.size()) {
        error = usage;
        return std::nullopt;
    }
    return rule;
}

void BackendFaults::Add(Rule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

std::optional<std::string> BackendFaults::Take(std::string_view operation, std::string_view table) {
    // Held over both the match and the decrement, so two threads cannot both take a count of 1.
    std::lock_guard lock(mutex_);
    for (Rule& rule : rules_) {
        // A rule used up to 0 stays in the list and is passed over, so a later rule can match; -1
        // is never counted down.
        if (rule.operation != operation || (!rule.table.empty() && rule.table != table) || rule.count == 0) continue;
        if (rule.count > 0) --rule.count;
        return rule.status;
    }
    return std::nullopt;
}
