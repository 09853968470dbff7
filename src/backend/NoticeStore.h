#pragma once
// The operators' notices: one content per title (the game reads each title as a flag).
// Writes run inside the caller's write transaction.
#include <string>
#include <vector>

class BackendDatabase;
class InDateClock;

class NoticeStore {
public:
    struct Notice {
        std::string title;
        std::string content;
        std::string inDate;
    };

    NoticeStore(BackendDatabase& db, const InDateClock& clock) : db_(db), clock_(clock) {}

    // Newest first; `limit` 0 lists all.
    std::vector<Notice> List(int limit);
    // Adds the notice or replaces the content of the one with that title; true when replaced.
    bool Put(const std::string& title, const std::string& content);
    // False when no notice has that title.
    bool Remove(const std::string& title);

private:
    BackendDatabase& db_;
    const InDateClock& clock_;
};
