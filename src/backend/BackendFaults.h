#pragma once
// Failures to inject into back-end calls, for tests and the game driver: a rule
// "OPERATION[:TABLE]:STATUS[:COUNT]" (for example "update:purchase_products:503:1") makes the next
// COUNT calls of that operation (on that table, when one is named) answer STATUS instead of doing
// their work; without COUNT every such call fails. Operations: insert, get, update, delete,
// ranking-update, rank, rank-list, notices, time, login (every sign-in call).
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BackendFaults {
public:
    struct Rule {
        std::string operation;
        std::string table;  // empty: any table
        std::string status;
        int count = -1;     // -1: every call
    };

    // A rule, or none (and `error` saying what is wrong) for a malformed one.
    static std::optional<Rule> Parse(std::string_view faultText, std::string& error);

    void Add(Rule rule);
    // The status the call must answer, using up one of its rule's count; none when no rule matches.
    std::optional<std::string> Take(std::string_view operation, std::string_view table);

private:
    std::mutex mutex_;
    std::vector<Rule> rules_;
};
