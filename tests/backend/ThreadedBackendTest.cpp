#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "LocalBackendFixture.h"
#include "backend/ThreadedBackend.h"

namespace {

struct ThreadedBackendTest : LocalBackendFixture {
    std::unique_ptr<ThreadedBackend> OpenThreaded(bool wait, LocalBackendOptions options = FastOptions()) {
        auto b = std::make_unique<ThreadedBackend>(dispatcher, DbFile(), std::move(options), wait);
        BackendResult init = b->Initialize();
        EXPECT_TRUE(init.IsSuccess()) << init.Message();
        EXPECT_TRUE(b->IsInitialized());
        return b;
    }
    // What one call answered, and on which thread.
    struct Answer {
        std::optional<BackendResult> result;
        std::thread::id thread;
    };
    BackendCallback Into(Answer& a, std::vector<int>* order = nullptr, int n = 0) {
        return [&a, order, n](const BackendResult& r) {
            a.result = r;
            a.thread = std::this_thread::get_id();
            if (order) order->push_back(n);
        };
    }
};

// Waiting at the frame boundary, the worker changes nothing a run can see: every answer comes in
// the frame after its call, in call order, on the main thread, as with the work done at once.
TEST_F(ThreadedBackendTest, WaitingAtTheFrameBoundaryAnswersInTheNextFrameInCallOrder) {
    auto b = OpenThreaded(true);
    Answer signUp, insert, batch, read, time;
    std::vector<int> order;
    b->CustomSignUp("dana", "secret-pw", Into(signUp, &order, 1));
    b->Insert("basedata", BackendParam().Add("data", "one"), Into(insert, &order, 2));
    b->InsertBatch({{"basedata", BackendParam().Add("data", "two")}, {"shopdata", BackendParam().Add("data", "s")}},
                   Into(batch, &order, 3));
    b->GetMyRows("basedata", 10, Into(read, &order, 4));
    b->GetServerTime(Into(time, &order, 5));
    EXPECT_TRUE(order.empty()) << "answered inside a call";
    dispatcher.RunDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    for (Answer* a : {&signUp, &insert, &batch, &read, &time}) {
        ASSERT_TRUE(a->result && a->result->IsSuccess()) << (a->result ? a->result->Message() : "no answer");
        EXPECT_EQ(a->thread, std::this_thread::get_id());
    }
    ASSERT_EQ(read.result->Rows().size(), 2u);
    EXPECT_EQ(TextOf(*read.result, "data"), "two");

    // An answer's callback that calls again gets that answer in the frame after, not in this one.
    Answer again;
    b->GetServerTime([&](const BackendResult&) { b->GetServerTime(Into(again)); });
    dispatcher.RunDue();
    EXPECT_FALSE(again.result);
    dispatcher.RunDue();
    EXPECT_TRUE(again.result);
}

TEST_F(ThreadedBackendTest, ASecondConnectionIsReportedOnTheMainThreadBeforeTheAnswerThatFoundIt) {
    auto first = OpenThreaded(true);
    auto second = OpenThreaded(true);
    Answer signUp;
    first->CustomSignUp("erin", "secret-pw", Into(signUp));
    dispatcher.RunDue();
    const std::string token = signUp.result->Body().value("accessToken", "");
    std::vector<std::string> seen;
    std::thread::id handlerThread;
    first->WatchSecondConnection("", [&](bool other) {
        seen.push_back(other ? "second connection" : "?");
        handlerThread = std::this_thread::get_id();
    });
    Answer login, alive;
    second->TokenLogin(token, Into(login));
    dispatcher.RunDue();
    ASSERT_TRUE(login.result->IsSuccess());
    first->IsAccessTokenAlive([&](const BackendResult& r) { seen.push_back("alive " + r.StatusCode()); });
    EXPECT_TRUE(seen.empty());
    dispatcher.RunDue();
    EXPECT_EQ(seen, (std::vector<std::string>{"second connection", "alive 401"}));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
    first->Poll();
    dispatcher.RunDue();
    EXPECT_EQ(seen.size(), 2u) << "reported once";
}

// Without waiting, a call whose work is held up (here by another program's write lock) leaves the
// frames free; its answer and the later ones follow in call order once the work is done.
TEST_F(ThreadedBackendTest, WorkHeldUpOnTheWorkerLeavesTheFramesRunningAndKeepsTheOrder) {
    LocalBackendOptions patient = FastOptions();
    patient.busyTimeoutMs = 20000;
    auto b = OpenThreaded(false, patient);
    Answer signUp;
    b->CustomSignUp("fay", "secret-pw", Into(signUp));
    while (!signUp.result) dispatcher.RunDue();

    auto other = std::make_unique<BackendDatabase>(DbFile());
    other->Execute("BEGIN IMMEDIATE");
    std::vector<int> order;
    Answer insert, time;
    b->Insert("basedata", BackendParam().Add("data", "held"), Into(insert, &order, 1));
    b->GetServerTime(Into(time, &order, 2));
    for (int frame = 0; frame < 5; ++frame) dispatcher.RunDue();
    EXPECT_TRUE(order.empty()) << "the insert waits for the lock on the worker, and the time waits for the insert";
    other->Execute("ROLLBACK");
    while (order.size() < 2) dispatcher.RunDue();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(insert.result->IsSuccess()) << insert.result->Message();
}

// The answers still due when the service goes are delivered by the frames that follow.
TEST_F(ThreadedBackendTest, AnswersDueWhenTheServiceGoesStillArrive) {
    Answer time;
    {
        auto b = OpenThreaded(false);
        b->GetServerTime(Into(time));
    }
    dispatcher.RunDue();
    ASSERT_TRUE(time.result);
    EXPECT_TRUE(time.result->IsSuccess());
}

}  // namespace
