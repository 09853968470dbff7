/*
 * Checks how closing a popup waits for changed player records to be saved. The third argument of
 * ClosePopup asks for the save; SaveData then hands the records marked as changed to its record
 * service, which here is the fixture itself. The close actions and the callback run only after the
 * service has answered. Tests set the changed flags by hand, close a popup, step frames and
 * compare the log with what was stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PopupFixture.h"
#include "data/DataTable.h"
#include "player/PlayerTables.h"
#include "player/RecordService.h"
#include "player/SaveData.h"

namespace popuptest {
namespace {

// The server end of the records stands in for the sign-in controller's table routines: every save
// is answered three frames later and kept here.
struct SaveFixture : PopupFixture, RecordService {
    DataTable tables;
    // Type and text of each saved record, in order of arrival.
    std::vector<std::pair<DATA_TYPE, std::string>> stored;

    // The table with tank 0 is put in use before InitData, so that it is at hand when the starting
    // data is made.
    SaveFixture() {
        TankBaseData tank;
        tank.tankindex = 0;
        tables.dic_TankBaseData.Set(0, tank);
        PlayerTables::Use(&tables);
        SaveData::InitData();
        SaveData::SetRecordService(this);
    }
    // SaveData and PlayerTables outlive the fixture and point into it, so both pointers are
    // withdrawn here and the records dropped. Otherwise the next test would meet dangling pointers
    // and old flags.
    ~SaveFixture() override {
        SaveData::SetRecordService(nullptr);
        SaveData::baseData.reset();
        SaveData::invenData.reset();
        SaveData::shopData.reset();
        PlayerTables::Use(nullptr);
    }

    // The records are taken by value because the coroutine is suspended for three frames and must
    // own them until it resumes.
    engine::Routine SaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) override {
        for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
        for (RecordText& r : records) stored.emplace_back(r.type, std::move(r.data));
        done(true);
    }
    engine::Routine LoadRecords(DATA_TYPE, int, std::function<void(const std::vector<std::string>&)>) override {
        // Makes this a coroutine that ends at once; the callback is not called, as no test here
        // loads records.
        co_return;
    }
};

TEST_F(SaveFixture, SaveWithoutChangesClosesAtOnce) {
    std::vector<std::string> log;
    auto* p = popups->GetPopup<TestPopup>(E_POPUP::Notice, {}, [&] { log.push_back("close"); });
    p->ClosePopup(false, [&] { log.push_back("callback"); }, true);
    EXPECT_EQ(log, (std::vector<std::string>{"close", "callback"}));
    EXPECT_FALSE(popups->IsPopupOpen());
    // Longer than the three-frame answer, so a request sent by mistake would have shown up in
    // stored.
    Step(10);
    EXPECT_TRUE(stored.empty());
}

TEST_F(SaveFixture, ChangedRecordsAreSavedBeforeThePopupCloses) {
    std::vector<std::string> log;
    auto* p = popups->GetPopup<TestPopup>(E_POPUP::Notice, {}, [&] { log.push_back("close"); });
    SaveData::invenData->bInvendataChanged = true;
    p->ClosePopup(false, [&] { log.push_back("callback"); }, true);
    EXPECT_TRUE(p->IsSaving());
    EXPECT_TRUE(log.empty());

    // The back key during the save neither closes it early nor a second time.
    p->ClosePopup(true, [&] { log.push_back("second"); }, true);
    // Two of the three frames: the answer is still due, so the popup must remain open.
    Step(2);
    EXPECT_TRUE(popups->IsPopupOpen());
    EXPECT_EQ(popups->CurPopupOpen(), p);
    EXPECT_TRUE(log.empty());

    Step(5);
    // "second" is missing: a close requested during a save is dropped together with its callback.
    EXPECT_EQ(log, (std::vector<std::string>{"close", "callback"}));
    EXPECT_FALSE(popups->IsPopupOpen());
    EXPECT_FALSE(p->IsSaving());
    ASSERT_EQ(stored.size(), 1u);  // only the changed record goes to the server
    EXPECT_EQ(stored[0].first, DATA_TYPE::E_INVEN);
    EXPECT_EQ(stored[0].second, SaveData::invenData->ToText());
    EXPECT_FALSE(SaveData::invenData->bInvendataChanged);
}

TEST_F(SaveFixture, AllThreeChangedRecordsGoInOrderInOneRequest) {
    auto* p = popups->GetPopup<TestPopup>(E_POPUP::Option);
    SaveData::baseData->bBasedataChanged = true;
    SaveData::invenData->bInvendataChanged = true;
    SaveData::shopData->bShopdataChanged = true;
    bool closed = false;
    p->ClosePopup(false, [&] { closed = true; }, true);
    Step(1);
    EXPECT_FALSE(closed);
    // Five frames in all. One request needs three, while three requests in a row would need nine.
    Step(4);
    EXPECT_TRUE(closed);  // one request of three frames, not three

    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].first, DATA_TYPE::E_BASE);
    EXPECT_EQ(stored[1].first, DATA_TYPE::E_INVEN);
    EXPECT_EQ(stored[2].first, DATA_TYPE::E_SHOP);
}

TEST_F(SaveFixture, CloseWithoutSaveLeavesChangesForLater) {
    auto* p = popups->GetPopup<TestPopup>(E_POPUP::Notice);
    SaveData::baseData->bBasedataChanged = true;
    p->ClosePopup(false, {}, false);
    EXPECT_FALSE(popups->IsPopupOpen());
    Step(10);
    EXPECT_TRUE(stored.empty());
    // The flag survives, so a later save can still pick the change up.
    EXPECT_TRUE(SaveData::baseData->bBasedataChanged);
}

}  // namespace
}  // namespace popuptest
