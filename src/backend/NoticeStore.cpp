/*
 * Notices are rows keyed by title in the notices table, and the in-date doubles as their sort key:
 * List orders by it, and Put issues a new one for an insert and a replacement alike.
 */
#include "backend/NoticeStore.h"

#include "backend/BackendDatabase.h"
#include "backend/BackendError.h"
#include "backend/InDateClock.h"

std::vector<NoticeStore::Notice> NoticeStore::List(int limit) {
    if (limit < 0) throw BackendError("400", "Limit must not be negative");
    SqliteStatement rows =
        db_.Prepare("SELECT title, content, in_date FROM notices ORDER BY in_date DESC LIMIT ?1");
    // SQLite reads a negative LIMIT as no limit, so 0 becomes -1 while 5 stays 5.
    rows.Bind(1, limit == 0 ? std::int64_t{-1} : std::int64_t{limit});
    std::vector<Notice> out;
    while (rows.Step()) out.push_back({rows.Text(0), rows.Text(1), rows.Text(2)});
    return out;
}

bool NoticeStore::Put(const std::string& title, const std::string& content) {
    if (title.empty()) throw BackendError("400", "A notice needs a title");
    // Looked up before the upsert, since afterwards the title exists either way.
    bool exists = false;
    {
        SqliteStatement find = db_.Prepare("SELECT 1 FROM notices WHERE title = ?1");
        find.Bind(1, title);
        exists = find.Step();
    }
    // A changed notice counts as new: it moves to the top of the list with a fresh in-date.
    std::string inDate = clock_.Issue(db_);
    db_.Prepare("INSERT INTO notices(title, content, in_date) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(title) DO UPDATE SET content = excluded.content, in_date = excluded.in_date")
        .Bind(1, title)
        .Bind(2, content)
        .Bind(3, inDate)
        .Run();
    return exists;
}

bool NoticeStore::Remove(const std::string& title) {
    db_.Prepare("DELETE FROM notices WHERE title = ?1").Bind(1, title).Run();
    // changes() reports the connection's latest INSERT, UPDATE or DELETE, so no other write may
    // come between the two statements.
    SqliteStatement changes = db_.Prepare("SELECT changes()");
    return changes.Step() && changes.Int(0) > 0;
}
