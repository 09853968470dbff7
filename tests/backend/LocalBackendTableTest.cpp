/*
 * Checks what LocalBackend answers for game tables and notices: inserts, reads, updates, deletes,
 * batches and their refusals. Table calls work on the rows of the player in session, so a test
 * signs up before it uses them, and without a session they answer 401. An insert answers the row's
 * in-date, which orders the rows and can name one of them in a later update or ranking call. Tests
 * that need a chosen clock use a file of their own, while those that reopen the shared file first
 * close the backend of the fixture.
 */
#include <nlohmann/json.hpp>

#include <limits>

#include "LocalBackendFixture.h"
#include "backend/SqliteStorage.h"
#include "backend/BackendAdmin.h"
#include "backend/GameRowStore.h"

namespace {

// Opens a backend for each test. The member order matters, because b is bound to the object that
// backend already points to. After backend.reset() the reference b dangles, so tests that reset it
// go on with a pointer of their own.
struct LocalBackendTableTest : LocalBackendFixture {
    std::unique_ptr<LocalBackend> backend = Open();
    LocalBackend& b = *backend;
};

TEST_F(LocalBackendTableTest, InsertThenReadNewestFirstWithALimit) {
    ASSERT_TRUE(SignUp(b, "reader").IsSuccess());
    std::vector<std::string> inDates;
    for (int i = 0; i < 5; ++i) {
        BackendResult r = Insert(b, "basedata", BackendParam().Add("data", "save " + std::to_string(i)));
        ASSERT_TRUE(r.IsSuccess()) << r.Message();
        inDates.push_back(r.GetInDate());
    }
    // In-dates are texts of fixed width from year down to millisecond, so comparing them as
    // strings compares them in time.
    for (std::size_t i = 1; i < inDates.size(); ++i) EXPECT_LT(inDates[i - 1], inDates[i]) << "unique and sortable";

    BackendResult one = Read(b, "basedata", 1);
    ASSERT_EQ(one.Rows().size(), 1u);
    EXPECT_EQ(TextOf(one, "data"), "save 4");
    // For a read, GetInDate answers the in-date of the first row, which is the newest.
    EXPECT_EQ(one.GetInDate(), inDates[4]);
    EXPECT_EQ(TextOf(one, "inDate"), inDates[4]);

    BackendResult three = Read(b, "basedata", 3);
    ASSERT_EQ(three.Rows().size(), 3u);
    EXPECT_EQ(TextOf(three, "data", 0), "save 4");
    EXPECT_EQ(TextOf(three, "data", 2), "save 2");

    // Reading a table without rows is a success with an empty in-date. Update and Delete answer
    // 404 in the same situation.
    BackendResult none = Read(b, "shopdata", 1);
    EXPECT_TRUE(none.IsSuccess());
    EXPECT_TRUE(none.Rows().empty());
    EXPECT_EQ(none.GetInDate(), "");
}

TEST_F(LocalBackendTableTest, InDatesNeverRepeatWhenTheClockGoesBackAfterRowsWereDeleted) {
    // Saves record no in-date of their own: the newest row bounds them. Rows that leave must hand
    // that bound on, or a clock set back would issue a deleted row's in-date again.
    auto now = std::make_shared<std::int64_t>(1624183872345);
    LocalBackendOptions o = FastOptions();
    o.clock = [now] { return InDateClock::TimePoint(std::chrono::milliseconds(*now)); };
    auto b = std::make_unique<LocalBackend>(dispatcher, folder / "rewound.sqlite3", o);
    ASSERT_TRUE(b->Initialize().IsSuccess());
    ASSERT_TRUE(SignUp(*b, "rewinder").IsSuccess());
    *now += 5000;
    // The sign-up happened at 10:11:12.345. Five seconds later the clock and this row stand at
    // 17.345.
    const std::string late = Insert(*b, "basedata", BackendParam().Add("data", "late")).GetInDate();
    ASSERT_EQ(late, "2021-06-20T10:11:17.345Z");
    *now -= 4000;
    // The clock now says 13.345, which lies before the newest row. The in-date is therefore taken
    // from that row, one millisecond later: 17.346.
    EXPECT_EQ(Insert(*b, "invendata", BackendParam().Add("data", "x")).GetInDate(), "2021-06-20T10:11:17.346Z");
    // After these two deletes no saved row carries the bound any more, so it has to be kept
    // somewhere else.
    ASSERT_TRUE(Delete(*b, "basedata").IsSuccess());
    ASSERT_TRUE(Delete(*b, "invendata").IsSuccess());
    // Closing the backend drops what it held in memory. The bound of 17.346 can then only come
    // from the file.
    b.reset();
    b = std::make_unique<LocalBackend>(dispatcher, folder / "rewound.sqlite3", o);
    ASSERT_TRUE(b->Initialize().IsSuccess());
    ASSERT_TRUE(Login(*b, "rewinder", "secret-pw").IsSuccess());
    // The clock still says 13.345, yet the answer follows the deleted row of 17.346.
    EXPECT_EQ(Insert(*b, "basedata", BackendParam().Add("data", "again")).GetInDate(), "2021-06-20T10:11:17.347Z");
}

TEST_F(LocalBackendTableTest, InDatesStayUniqueWhenTheClockStandsStill) {
    LocalBackendOptions o = FastOptions();
    // Each call gets the same millisecond, 10:11:12.345, so only the step past the last in-date
    // can keep the rows apart.
    o.clock = [] { return InDateClock::TimePoint(std::chrono::milliseconds(1624183872345)); };
    auto frozen = std::make_unique<LocalBackend>(dispatcher, folder / "frozen.sqlite3", o);
    ASSERT_TRUE(frozen->Initialize().IsSuccess());
    ASSERT_TRUE(SignUp(*frozen, "still").IsSuccess());
    std::string a = Insert(*frozen, "nickname", BackendParam().Add("nickname", "A")).GetInDate();
    std::string c = Insert(*frozen, "nickname", BackendParam().Add("nickname", "B")).GetInDate();
    EXPECT_EQ(a, "2021-06-20T10:11:12.346Z") << "the account took the first millisecond";
    EXPECT_EQ(c, "2021-06-20T10:11:12.347Z");
    EXPECT_EQ(TextOf(Read(*frozen, "nickname"), "nickname"), "B");

    // Each row of a batch takes an in-date of its own, in call order: after 347 these are 348, 349
    // and 350. Two rows for the same table are allowed in one batch.
    BackendResult batch = Call([&](BackendCallback cb) {
        frozen->InsertBatch({{"basedata", BackendParam().Add("data", "b")},
                             {"invendata", BackendParam().Add("data", "i")},
                             {"basedata", BackendParam().Add("data", "b again")}},
                            std::move(cb));
    });
    ASSERT_TRUE(batch.IsSuccess()) << batch.Message();
    EXPECT_EQ(TextOf(batch, "inDate", 0), "2021-06-20T10:11:12.348Z");
    EXPECT_EQ(TextOf(batch, "inDate", 1), "2021-06-20T10:11:12.349Z");
    EXPECT_EQ(TextOf(batch, "inDate", 2), "2021-06-20T10:11:12.350Z");
    EXPECT_EQ(TextOf(Read(*frozen, "basedata"), "data"), "b again") << "the later row of a table is the newest";
    EXPECT_EQ(Insert(*frozen, "nickname", BackendParam().Add("nickname", "C")).GetInDate(), "2021-06-20T10:11:12.351Z")
        << "the next in-date follows the whole batch";
}

TEST_F(LocalBackendTableTest, TextAndNumberColumnsKeepTheirTypes) {
    ASSERT_TRUE(SignUp(b, "typed").IsSuccess());
    ASSERT_TRUE(Insert(b, "bestscore",
                       BackendParam().Add("extranickname", "Red;638000000000000000").Add("wavescore", 1500023456))
                    .IsSuccess());
    BackendResult r = Read(b, "bestscore");
    ASSERT_EQ(r.Rows().size(), 1u);
    const BackendRow& row = r.Rows()[0];
    // The digits after the semicolon must come back as written, not be read as a number.
    EXPECT_EQ(row.Text("extranickname"), "Red;638000000000000000");
    EXPECT_EQ(row.Number("wavescore"), 1500023456.0);
    // Number answers a double, so the JSON is looked at as well to see the integer under its N
    // tag.
    EXPECT_EQ(row.Json()["wavescore"]["N"], 1500023456);
    // The typed getters answer an empty optional for a column of the other type; they do not
    // convert it.
    EXPECT_FALSE(row.Text("wavescore").has_value()) << "a number is not a text";
    EXPECT_FALSE(row.Number("extranickname").has_value());
    // The insert did not name this column. The backend adds the owner to the rows it answers.
    EXPECT_TRUE(row.Text("owner_inDate").has_value());
}

TEST_F(LocalBackendTableTest, UpdateChangesOnlyTheNamedColumnsAndAnswers404WithoutARow) {
    ASSERT_TRUE(SignUp(b, "updater").IsSuccess());
    // Update needs an existing row and does not create one, so a caller that gets 404 has to
    // insert instead.
    BackendResult missing = Update(b, "chapterClearedWave", BackendParam().Add("wave", "0_12_3400;"));
    EXPECT_FALSE(missing.IsSuccess());
    EXPECT_EQ(missing.StatusCode(), "404");
    EXPECT_TRUE(Read(b, "chapterClearedWave").Rows().empty()) << "a failed update inserts nothing";

    std::string inDate =
        Insert(b, "chapterClearedWave", BackendParam().Add("wave", "0_12_3400;").Add("note", "kept")).GetInDate();
    BackendResult changed = Update(b, "chapterClearedWave", BackendParam().Add("wave", "0_12_3400;1_20_9000;"));
    ASSERT_TRUE(changed.IsSuccess()) << changed.Message();
    // A changed row keeps its in-date, so the update does not alter its place in the newest-first
    // order.
    EXPECT_EQ(changed.GetInDate(), inDate);
    BackendResult r = Read(b, "chapterClearedWave");
    EXPECT_EQ(TextOf(r, "wave"), "0_12_3400;1_20_9000;");
    EXPECT_EQ(TextOf(r, "note"), "kept");
    EXPECT_EQ(TextOf(r, "inDate"), inDate);

    // An in-date given with the update must match a row. The table does hold one here, but the
    // call does not fall back to it.
    EXPECT_EQ(Update(b, "chapterClearedWave", BackendParam().Add("wave", "x"), "2000-01-01T00:00:00.000Z")
                  .StatusCode(),
              "404");
    EXPECT_TRUE(Update(b, "chapterClearedWave", BackendParam().Add("wave", "by date"), inDate).IsSuccess());
    EXPECT_EQ(TextOf(Read(b, "chapterClearedWave"), "wave"), "by date");
}

TEST_F(LocalBackendTableTest, DeleteRemovesAllOwnRowsAndAnswers404WhenNothingIsLeft) {
    ASSERT_TRUE(SignUp(b, "deleter").IsSuccess());
    EXPECT_EQ(Delete(b, "chapter_clear_reward").StatusCode(), "404");
    Insert(b, "chapter_clear_reward", BackendParam().Add("rewardedlist", "0~5_10_;"));
    Insert(b, "chapter_clear_reward", BackendParam().Add("rewardedlist", "0~5_10_15_;"));
    Insert(b, "basedata", BackendParam().Add("data", "{}"));
    BackendResult gone = Delete(b, "chapter_clear_reward");
    ASSERT_TRUE(gone.IsSuccess());
    // The default 0 makes the check fail if the answer has no count at all. The 2 stands for both
    // rows of this table, not just the newest.
    EXPECT_EQ(gone.Body().value("deleted", 0), 2);
    EXPECT_TRUE(Read(b, "chapter_clear_reward", 10).Rows().empty());
    EXPECT_EQ(Read(b, "basedata").Rows().size(), 1u) << "other tables are untouched";
    EXPECT_EQ(Delete(b, "chapter_clear_reward").StatusCode(), "404");
}

TEST_F(LocalBackendTableTest, APlayerReachesOnlyTheirOwnRows) {
    ASSERT_TRUE(SignUp(b, "owner-a").IsSuccess());
    std::string aRow = Insert(b, "basedata", BackendParam().Add("data", "A's record")).GetInDate();
    // Signing up also switches the session, so from here on the same backend acts for owner-b.
    ASSERT_TRUE(SignUp(b, "owner-b").IsSuccess());

    EXPECT_TRUE(Read(b, "basedata", 100).Rows().empty());
    EXPECT_EQ(Update(b, "basedata", BackendParam().Add("data", "B was here")).StatusCode(), "404");
    // Knowing the in-date of another player's row does not help. The answer is the same 404 as for
    // a row that does not exist, so it does not reveal that the row is there.
    EXPECT_EQ(Update(b, "basedata", BackendParam().Add("data", "B was here"), aRow).StatusCode(), "404");
    EXPECT_EQ(Delete(b, "basedata").StatusCode(), "404");
    EXPECT_EQ(Call([&](BackendCallback cb) {
                  b.UpdateRankingScore("rank-1", "basedata", aRow, "data", BackendParam(), std::move(cb));
              }).StatusCode(),
              "404");
    ASSERT_TRUE(Insert(b, "basedata", BackendParam().Add("data", "B's record")).IsSuccess());

    // Back in the first account, the row must be unchanged, and the row that owner-b added to the
    // same table must not show up.
    ASSERT_TRUE(Login(b, "owner-a", "secret-pw").IsSuccess());
    BackendResult mine = Read(b, "basedata", 100);
    ASSERT_EQ(mine.Rows().size(), 1u);
    EXPECT_EQ(TextOf(mine, "data"), "A's record");
    EXPECT_EQ(TextOf(mine, "inDate"), aRow);
}

TEST_F(LocalBackendTableTest, ABatchInsertsAllRowsInCallOrderOrNoneWhenOneIsRefused) {
    ASSERT_TRUE(SignUp(b, "batcher").IsSuccess());
    // InsertBatch answers through a callback. The wrapper turns that into a returned result, so
    // each case below can be checked in place.
    auto batch = [&](const std::vector<BackendInsert>& rows) {
        return Call([&](BackendCallback cb) { b.InsertBatch(rows, std::move(cb)); });
    };
    BackendResult ok = batch({{"basedata", BackendParam().Add("data", "b1")},
                              {"invendata", BackendParam().Add("data", "i1")},
                              {"shopdata", BackendParam().Add("data", "s1")}});
    ASSERT_TRUE(ok.IsSuccess()) << ok.Message();
    ASSERT_EQ(ok.Rows().size(), 3u);
    const char* tables[] = {"basedata", "invendata", "shopdata"};
    // Row i of the answer belongs to row i of the call, which lets a caller match in-dates to
    // tables by position.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(TextOf(ok, "inDate", i), TextOf(Read(b, tables[i]), "inDate"));
    EXPECT_LT(TextOf(ok, "inDate", 0), TextOf(ok, "inDate", 2));

    // The last row is refused after the first two were written inside the transaction.
    BackendResult refused = batch({{"basedata", BackendParam().Add("data", "b2")},
                                   {"invendata", BackendParam().Add("data", "i2")},
                                   {"shopdata", BackendParam().Add("inDate", "reserved")}});
    EXPECT_EQ(refused.StatusCode(), "400");
    // One row per table means that b2 and i2 were rolled back together with the refused row.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Read(b, tables[i], 100).Rows().size(), 1u) << tables[i];
    EXPECT_EQ(TextOf(Read(b, "basedata"), "data"), "b1");

    // A batch without rows is a success, so callers need no check of their own before sending one.
    EXPECT_TRUE(batch({}).IsSuccess());
    ASSERT_TRUE(Call([&](BackendCallback cb) { b.Logout(std::move(cb)); }).IsSuccess());
    EXPECT_EQ(batch({{"basedata", BackendParam().Add("data", "x")}}).StatusCode(), "401");
}

// The fixture only opens the backend and signs nobody in. The missing session has to be reported
// before the missing rows, as 401 and not 404.
TEST_F(LocalBackendTableTest, CallsWithoutASessionAnswer401) {
    EXPECT_EQ(Insert(b, "basedata", BackendParam().Add("data", "x")).StatusCode(), "401");
    EXPECT_EQ(Read(b, "basedata").StatusCode(), "401");
    EXPECT_EQ(Update(b, "basedata", BackendParam().Add("data", "x")).StatusCode(), "401");
    EXPECT_EQ(Delete(b, "basedata").StatusCode(), "401");
    EXPECT_EQ(Call([&](BackendCallback cb) { b.GetRankList("r", 10, std::move(cb)); }).StatusCode(), "401");
}

TEST_F(LocalBackendTableTest, HostileOrMalformedNamesAndValuesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(SignUp(b, "mallory").IsSuccess());
    ASSERT_TRUE(Insert(b, "basedata", BackendParam().Add("data", "safe")).IsSuccess());
    // The names cover SQL fragments, a quote, no name, a leading digit, 65 characters and a letter
    // outside ASCII. The last literal is split because the b of "ble" is a hex digit and would
    // otherwise be read as part of the escape before it.
    for (const std::string& table : {std::string("basedata; DROP TABLE game_rows"), std::string("base'data"),
                                     std::string(""), std::string("1table"), std::string(65, 'x'),
                                     std::string("t\xc3\xa4" "ble")}) {
        EXPECT_EQ(Insert(b, table, BackendParam().Add("data", "x")).StatusCode(), "400") << table;
        EXPECT_EQ(Read(b, table).StatusCode(), "400") << table;
        EXPECT_EQ(Delete(b, table).StatusCode(), "400") << table;
    }
    // The status defaults to 400, so only the case of an oversized row has to name its own, 413.
    struct Case {
        BackendParam param;
        const char* why;
        const char* status = "400";
    };
    std::vector<Case> cases;
    cases.push_back({BackendParam().Add("da ta", "x"), "space in a column name"});
    cases.push_back({BackendParam().Add("inDate", "1999-01-01T00:00:00.000Z"), "reserved column"});
    cases.push_back({BackendParam().Add("owner_inDate", "someone else"), "reserved column"});
    // NaN has no form in JSON, the format the columns are stored in, so it must be refused before
    // it is written.
    cases.push_back({BackendParam().Add("score", std::numeric_limits<double>::quiet_NaN()), "not a number"});
    // The text alone is one byte over the limit, whatever the column name and the JSON around it
    // add.
    cases.push_back({BackendParam().Add("data", std::string(GameRowStore::kMaxRowBytes + 1, 'x')), "too large", "413"});
    // The byte c3 opens a two-byte UTF-8 character whose second byte is missing here.
    cases.push_back({BackendParam().Add("data", std::string("caf\xc3")), "cut-off UTF-8"});
    for (const Case& c : cases) {
        EXPECT_EQ(Insert(b, "basedata", c.param).StatusCode(), c.status) << c.why;
        // Insert and Update are separate ways into the same row, so each must refuse the value. A
        // row exists at this point, which means the status cannot be the 404 of an empty table.
        EXPECT_EQ(Update(b, "basedata", c.param).StatusCode(), c.status) << c.why;
    }
    // Limits run from 1 to 100. These values lie just outside that range or below zero, and the
    // read below uses 100 itself.
    for (int limit : {0, -1, 101}) EXPECT_EQ(Read(b, "basedata", limit).StatusCode(), "400") << limit;

    BackendResult r = Read(b, "basedata", 100);
    ASSERT_EQ(r.Rows().size(), 1u);
    EXPECT_EQ(TextOf(r, "data"), "safe");
}

TEST_F(LocalBackendTableTest, ErrorTextsNeverCarryTheSeparatorOfTheGamesErrorPath) {
    ASSERT_TRUE(SignUp(b, "sep").IsSuccess());
    // The refused column name contains an underscore, the separator in question, so a message that
    // quoted the name unchanged would fail this test.
    BackendResult reserved = Insert(b, "basedata", BackendParam().Add("owner_inDate", "x"));
    ASSERT_FALSE(reserved.IsSuccess());
    EXPECT_EQ(reserved.Message().find('_'), std::string::npos) << reserved.Message();
}

TEST_F(LocalBackendTableTest, RowsSurviveClosingAndReopening) {
    ASSERT_TRUE(SignUp(b, "keeper", "pw-of-keeper").IsSuccess());
    for (const char* table : {"basedata", "invendata", "shopdata"})
        ASSERT_TRUE(Insert(b, table, BackendParam().Add("data", std::string(table) + " v1")).IsSuccess());
    ASSERT_TRUE(Insert(b, "basedata", BackendParam().Add("data", "basedata v2")).IsSuccess());
    // This closes the file and leaves b dangling; the rest of the test uses reopened.
    backend.reset();

    auto reopened = Open();
    ASSERT_TRUE(Login(*reopened, "keeper", "pw-of-keeper").IsSuccess());
    EXPECT_EQ(TextOf(Read(*reopened, "basedata"), "data"), "basedata v2");
    EXPECT_EQ(TextOf(Read(*reopened, "invendata"), "data"), "invendata v1");
    EXPECT_EQ(TextOf(Read(*reopened, "shopdata"), "data"), "shopdata v1");
}

TEST_F(LocalBackendTableTest, NoticesAreListedNewestFirstAsTitleAndContentTexts) {
    {
        // The notices are written over a second connection while the backend has the file open, so
        // it has to see rows that it did not write itself.
        SqliteStorage admin(DbFile(), BackendDatabase::Options{}, BackendStorageOptions{});
        admin.PutNotice("AOS_VERSION", "1.05");
        admin.PutNotice("EVENT_MAP_DURATION", "1-1-0-0/12-31-23-59");
    }
    // Nobody has signed up in this test: notices can be read without a session.
    BackendResult r = Call([&](BackendCallback cb) { b.GetNoticeList(10, std::move(cb)); });
    ASSERT_TRUE(r.IsSuccess()) << r.Message();
    ASSERT_EQ(r.Rows().size(), 2u);
    EXPECT_EQ(TextOf(r, "title", 0), "EVENT_MAP_DURATION");
    EXPECT_EQ(TextOf(r, "content", 0), "1-1-0-0/12-31-23-59");
    EXPECT_EQ(TextOf(r, "title", 1), "AOS_VERSION");
    EXPECT_EQ(Call([&](BackendCallback cb) { b.GetNoticeList(1, std::move(cb)); }).Rows().size(), 1u);
}

}  // namespace

TEST_F(LocalBackendTableTest, PerSaveTablesKeepExactlyTheirNewestRows) {
    LocalBackendOptions options = FastOptions();
    options.keepRows = 3;
    // The backend of the fixture is closed first, so that only the one with the bound of three
    // rows writes to the file.
    backend.reset();
    auto pruned = Open(options);
    ASSERT_TRUE(SignUp(*pruned, "saver").IsSuccess());
    // Counts in the file itself, because a Read could hide surplus rows behind its limit. The
    // count covers all players, and -1 can never match an expected number.
    auto held = [&](const std::string& table) {
        BackendDatabase db(DbFile());
        SqliteStatement count = db.Prepare("SELECT COUNT(*) FROM game_rows WHERE table_name = ?1");
        count.Bind(1, table);
        return count.Step() ? count.Int(0) : -1;
    };
    std::vector<std::string> inDates;
    for (int i = 1; i <= 12; ++i) {
        // A row of other columns than the one it takes the place of: nothing of the old row stays.
        BackendParam row = i % 2 ? BackendParam().Add("data", "v" + std::to_string(i))
                                 : BackendParam().Add("data", "v" + std::to_string(i)).Add("level", i);
        BackendResult saved = Insert(*pruned, "basedata", row);
        ASSERT_TRUE(saved.IsSuccess()) << saved.Message();
        inDates.push_back(saved.GetInDate());
        ASSERT_TRUE(Insert(*pruned, "nickname", BackendParam().Add("nickname", "n" + std::to_string(i))).IsSuccess());
        // The table fills up to the bound and then stays there: 2 rows after save 2, 3 after save
        // 3 and still 3 after save 12.
        ASSERT_EQ(held("basedata"), std::min(i, options.keepRows)) << "after save " << i;
        BackendResult kept = Read(*pruned, "basedata", 10);
        ASSERT_EQ(kept.Rows().size(), static_cast<std::size_t>(std::min(i, options.keepRows)));
        for (std::size_t k = 0; k < kept.Rows().size(); ++k) {
            // Row k is k saves older than the newest. After save 5 the rows are v5, v4 and v3,
            // with their in-dates at index 4, 3 and 2, and only v4 has a level, since even saves
            // add it.
            const int save = i - static_cast<int>(k);
            EXPECT_EQ(TextOf(kept, "data", k), "v" + std::to_string(save)) << "after save " << i;
            EXPECT_EQ(TextOf(kept, "inDate", k), inDates[save - 1]) << "after save " << i;
            EXPECT_EQ(kept.Rows()[k].Has("level"), save % 2 == 0) << "after save " << i;
        }
    }
    EXPECT_EQ(held("nickname"), 12) << "tables outside the per-save ones keep every row";
    // A file written with a larger bound comes down to the new one at its next insert.
    pruned.reset();
    options.keepRows = 2;
    auto reopened = Open(options);
    ASSERT_TRUE(Login(*reopened, "saver", "secret-pw").IsSuccess());
    // The file still holds v10, v11 and v12. This single insert has to remove two rows, v10 and
    // v11, to come down to the bound of 2.
    ASSERT_TRUE(Insert(*reopened, "basedata", BackendParam().Add("data", "v13")).IsSuccess());
    EXPECT_EQ(held("basedata"), 2);
    BackendResult kept = Read(*reopened, "basedata", 10);
    ASSERT_EQ(kept.Rows().size(), 2u);
    EXPECT_EQ(TextOf(kept, "data", 0), "v13");
    EXPECT_EQ(TextOf(kept, "data", 1), "v12");
}
