/*
 * Tests the observable holders: a plain subject, and a value, a list, a dictionary and stored
 * settings built around one. Handlers are subscribed with Add, which returns an id for Remove, and
 * they run inside the call that changes the holder, so the tests can compare counters and recorded
 * calls straight afterwards. What counts as a change differs between the holders, and much of the
 * checking is about which calls notify, which stay silent and which throw. The tests with an
 * engine fixture also cover routines that wait for a holder to be set and settings that outlive
 * the engine.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "player/Subject.h"
#include "player/SubjectList.h"
#include "player/SubjectPrefs.h"
#include "player/SubjectValue.h"
#include "PlayerTestSupport.h"

namespace {

using HolderWaitTest = player_test::EngineFixture;
using SubjectPrefsTest = player_test::EngineFixture;

TEST(SubjectValueTest, SettingTheSameValueStillNotifiesBothLists) {
    SubjectValue<int> v(5);
    std::vector<std::string> calls;
    v.onNotify().Add([&](int x) { calls.push_back("value " + std::to_string(x)); });
    v.onNotifyDelta().Add([&](int a, int b) { calls.push_back("delta " + std::to_string(a) + "," + std::to_string(b)); });
    v.Set(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"value 5", "delta 5,5"}));
}

TEST(SubjectValueTest, ValueHandlersRunInSubscriptionOrderBeforeDeltaHandlers) {
    SubjectValue<long long> v(1);
    std::string order;
    // The delta handler is subscribed first and still runs last: Set goes through the value list,
    // in subscription order, before the delta list.
    v.onNotifyDelta().Add([&](long long last, long long cur) {
        EXPECT_EQ(last, 1);
        EXPECT_EQ(cur, 9);
        order += "C";
    });
    v.onNotify().Add([&](long long) { order += "A"; });
    v.onNotify().Add([&](long long) { order += "B"; });
    v.Set(9);
    EXPECT_EQ(order, "ABC");
    EXPECT_EQ(v.value(), 9);
}

TEST(SubjectValueTest, SilentSetChangesTheValueWithoutCallingAnyone) {
    SubjectValue<int> v;
    int calls = 0;
    v.onNotify().Add([&](int) { ++calls; });
    v.onNotifyDelta().Add([&](int, int) { ++calls; });
    v.Set(3, false);
    EXPECT_EQ(v.value(), 3);
    EXPECT_EQ(calls, 0);
}

TEST(SubjectEventTest, DuplicateHandlersAndRemovalByIdentity) {
    Subject<int> s;
    int hits = 0;
    // The same handler is added twice and gets two ids, so it runs twice per notification.
    // Removing one id leaves the other: hits goes from 2 to 3, and then stays at 3.
    auto handler = [&](int) { ++hits; };
    SubscriptionId first = s.onNotify.Add(handler);
    SubscriptionId second = s.onNotify.Add(handler);
    s.Notify(0);
    EXPECT_EQ(hits, 2);

    EXPECT_TRUE(s.onNotify.Remove(second));
    EXPECT_FALSE(s.onNotify.Remove(second));         // already gone
    EXPECT_FALSE(s.onNotify.Remove(SubscriptionId{}));  // never subscribed
    s.Notify(0);
    EXPECT_EQ(hits, 3);
    EXPECT_TRUE(s.onNotify.Remove(first));
    s.Notify(0);
    EXPECT_EQ(hits, 3);
}

TEST(SubjectEventTest, ClearKeepsTheDeltaHandlers) {
    Subject<int> s;
    int value = 0, delta = 0;
    s.onNotify.Add([&](int) { ++value; });
    s.onNotify.Add([&](int) { ++value; });
    s.onNotifyDelta.Add([&](int, int) { ++delta; });
    s.Clear();
    // One argument goes to the onNotify list, which Clear has emptied; two arguments go to the
    // delta list, which it leaves alone.
    s.Notify(1);
    s.Notify(1, 2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(delta, 1);
}

TEST(SubjectEventTest, ANotificationWalksTheListAsItWasWhenItBegan) {
    Subject<> s;
    std::vector<std::string> calls;
    // Declared before the Add, because the handler captures it by reference and needs the id that
    // Add returns only later.
    SubscriptionId self;
    self = s.onEvent.Add([&] {
        calls.push_back("self");
        // The handler goes on using its captures after removing itself, so the running copy has to
        // stay alive until it returns. The first round still reaches "other" and not yet "late";
        // the second runs both.
        s.onEvent.Remove(self);
        s.onEvent.Add([&] { calls.push_back("late"); });
    });
    s.onEvent.Add([&] { calls.push_back("other"); });
    s.Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    calls.clear();
    s.Notify();
    EXPECT_EQ(calls, (std::vector<std::string>{"other", "late"}));
}

TEST(SubjectEventTest, TwoArgumentSubjectPassesBoth) {
    Subject<std::string, int> s;
    std::string got;
    s.onEvent.Add([&](const std::string& a, int b) { got = a + std::to_string(b); });
    s.Notify("wave", 3);
    EXPECT_EQ(got, "wave3");
}

TEST(SubjectEventTest, ConcurrentSubscriptionsAreNeverLost) {
    Subject<int> s;
    constexpr int kThreads = 8, kEach = 200;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread grows only its own inner list and the outer
    // one never moves.
    std::vector<std::vector<SubscriptionId>> ids(kThreads);
    // The thread number is captured by value, since the loop counter moves on while the threads
    // run. Each thread adds 200 and removes 100, which leaves 8 * 100 = 800 subscriptions.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) ids[t].push_back(s.onNotify.Add([](int) {}));
            // Every second subscription goes again, racing with the other threads' additions.
            for (int i = 0; i < kEach; i += 2) EXPECT_TRUE(s.onNotify.Remove(ids[t][i]));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(s.onNotify.Count(), static_cast<std::size_t>(kThreads * kEach / 2));
}

// Held through shared_ptr in the list and dictionary tests, so that an element can also be none.
struct Entry {
    int id;
    bool operator==(const Entry&) const = default;
};

TEST(SubjectListTest, NoneIsIgnoredAndNothingIsNotified) {
    SubjectList<std::shared_ptr<Entry>> list;
    int calls = 0;
    list.onNotify().Add([&](const auto&) { ++calls; });
    list.Add(nullptr);
    list.SetAt(0, nullptr);
    list.Remove(nullptr);
    EXPECT_FALSE(list.Contains(nullptr));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(calls, 0);
}

TEST(SubjectListTest, MutationsAndTheirNotifications) {
    auto shared = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    SubjectList<int> list(shared);
    std::vector<std::vector<int>> seen;
    // Copies the contents, because the list goes on changing behind the same pointer. The pointer
    // is null after Set(nullptr).
    list.onNotify().Add([&](const std::shared_ptr<std::vector<int>>& l) { seen.push_back(l ? *l : std::vector<int>{}); });

    list.RemoveAt(list.count());  // out of range: nothing
    EXPECT_TRUE(seen.empty());
    list.Remove(42);  // not present, still notifies
    ASSERT_EQ(seen.size(), 1u);
    list.Insert(3, 9);  // Insert replaces, it never grows the list
    EXPECT_EQ(seen.size(), 1u);
    // From here {1, 2, 3} becomes {1, 9, 3}, then {1, 9, 3, 4}, then {9, 3, 4}.
    list.Insert(1, 9);
    list.Add(4);
    list.RemoveAt(0);
    EXPECT_EQ(seen.back(), (std::vector<int>{9, 3, 4}));
    EXPECT_EQ(*shared, (std::vector<int>{9, 3, 4}));  // the holder works on the list it was given
    EXPECT_THROW(list[5], std::out_of_range);

    list.Set(nullptr);
    EXPECT_EQ(list.count(), 0);
    list.Add(1);  // no list: nothing to add to
    EXPECT_EQ(list.count(), 0);
}

TEST_F(HolderWaitTest, WaitForSetValueEndsAtOnceWhenTheActionSetsTheHolder) {
    SubjectValue<int> v;
    // The action sets the holder while the routine is being started, so the wait is over without a
    // single engine step.
    auto id = host.StartRoutine(v.WaitForSetValue([&] { v.Set(1); }));
    EXPECT_FALSE(host.IsRoutineRunning(id));
}

TEST_F(HolderWaitTest, WaitForSetValueWaitsForASetNotForMutations) {
    SubjectList<int> list;
    bool ended = false;
    // The routine reads its captures from this lambda object, which therefore has to outlive it;
    // calling an unnamed lambda in place would leave them dangling.
    auto wait = [&]() -> engine::Routine {
        engine::Routine wait = list.WaitForSetValue({});
        co_await wait;
        ended = true;
    };
    host.StartRoutine(wait());
    eng->Step();
    list.Add(5);  // a mutation is not an answer
    eng->Step();
    EXPECT_FALSE(ended);
    list.Set(list.list(), false);  // a silent set ends the wait all the same
    eng->Step();
    EXPECT_TRUE(ended);
}

TEST_F(SubjectPrefsTest, PrefsIntReadsTheDefaultUntilAssigned) {
    SubjectPrefsInt x("X", 7);
    EXPECT_EQ(x.value(), 7);
    EXPECT_FALSE(eng->Settings().Has("X"));  // reading writes nothing
    std::vector<int> seen;
    x.subject().onNotify.Add([&](int v) { seen.push_back(v); });
    int deltas = 0;
    x.subject().onNotifyDelta.Add([&](int, int) { ++deltas; });
    x.SetValue(3);
    EXPECT_EQ(x.value(), 3);
    // A second object with the same key sees the 3, so the value lives in the settings and not in
    // the object.
    EXPECT_EQ(SubjectPrefsInt("X", 7).value(), 3);
    EXPECT_EQ(seen, std::vector<int>{3});
    EXPECT_EQ(deltas, 0);
}

TEST_F(SubjectPrefsTest, PrefsValuesSurviveARestart) {
    SubjectPrefsString("Nick", "").SetValue("tanker");
    SubjectPrefsFloat("Vol", 1.0f).SetValue(0.25f);
    // The old engine is destroyed before the new one is made. A plain assignment would build the
    // new one first, and both would be open on the same folder.
    eng.reset();
    eng = MakeEngine(folder.Path());
    EXPECT_EQ(SubjectPrefsString("Nick", "").value(), "tanker");
    EXPECT_FLOAT_EQ(SubjectPrefsFloat("Vol", 1.0f).value(), 0.25f);
}

}  // namespace

#include "player/SubjectDictionary.h"

namespace {

TEST(SubjectDictionaryTest, ReplaceKeepsOneEntryAndMovesItLast) {
    SubjectDictionary<std::string, int> dict;
    int calls = 0;
    dict.onNotify().Add([&](const auto&) { ++calls; });
    ASSERT_TRUE(dict.Add("a", 1));
    ASSERT_TRUE(dict.Add("b", 2));
    calls = 0;
    // Replace removes and adds but tells the handlers once. The entry loses its old place, so the
    // keys go from a, b to b, a.
    dict.Replace("a", 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dict.dictionary()->size(), 2u);
    EXPECT_EQ(dict["a"], 10);
    EXPECT_EQ(dict.dictionary()->Keys(), (std::vector<std::string>{"b", "a"}));
}

TEST(SubjectDictionaryTest, AddOfAnExistingKeyIsRefusedAndRemoveAlwaysNotifies) {
    SubjectDictionary<int, std::shared_ptr<Entry>> dict;
    int calls = 0;
    dict.onNotify().Add([&](const auto&) { ++calls; });
    ASSERT_TRUE(dict.Add(1, std::make_shared<Entry>(Entry{1})));
    // Neither the refused Add nor the SetAt with none notifies, so calls stays at 1. Remove
    // notifies even for a key that is not there.
    EXPECT_FALSE(dict.Add(1, std::make_shared<Entry>(Entry{2})));
    EXPECT_EQ(dict[1]->id, 1);
    dict.SetAt(1, nullptr);  // none is not stored
    EXPECT_EQ(dict[1]->id, 1);
    EXPECT_EQ(calls, 1);
    dict.Remove(7);
    EXPECT_EQ(calls, 2);
    // Unlike the list, which is left without contents by Set(nullptr), the dictionary keeps what
    // it has.
    dict.Set(nullptr);  // ignored
    EXPECT_TRUE(dict.ContainsKey(1));
    EXPECT_THROW(dict[7], std::out_of_range);
}

}  // namespace
