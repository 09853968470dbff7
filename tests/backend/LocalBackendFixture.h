/*
 * Every request helper goes through Call, so a test reads as a plain sequence although the backend
 * answers by callback. Open can be called several times in a test; the backends then share one
 * dispatcher and one database file. Folder and dispatcher are members of the fixture and so
 * outlive the backends a test holds in local variables.
 */
#pragma once
// A LocalBackend on a real SQLite file in a fresh folder, with helpers that make a call, check that
// nothing answered inside it, then run the next frame's posted calls and hand back the answer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "../TempFolder.h"
#include "engine/Dispatcher.h"
#include "backend/BackendDatabase.h"
#include "backend/LocalBackend.h"

class LocalBackendFixture : public ::testing::Test {
public:
    TempFolder folder;
    engine::Dispatcher dispatcher;

    std::filesystem::path DbFile() const { return BackendDatabase::FileIn(folder.Path()); }

    static LocalBackendOptions FastOptions() {
        LocalBackendOptions o;
        o.passwordIterations = 1000;  // the real count is slow on purpose; tests need only the mechanism
        // Does not wait for a lock held by another connection, so a conflict shows at once and not
        // as a slow test.
        o.busyTimeoutMs = 0;
        return o;
    }

    std::unique_ptr<LocalBackend> Open(LocalBackendOptions options = FastOptions()) {
        auto backend = std::make_unique<LocalBackend>(dispatcher, DbFile(), std::move(options));
        BackendResult init = backend->Initialize();
        // A non-fatal check, because the fatal ASSERT macros cannot be used in a function that
        // returns a value. After a failed start the backend is still returned and the test goes
        // on.
        EXPECT_TRUE(init.IsSuccess()) << init.Message();
        return backend;
    }

    // `call` receives the callback to pass on.
    BackendResult Call(const std::function<void(BackendCallback)>& call) {
        // Stays empty until the callback runs, which lets the two checks below tell an answer that
        // came too early from one that never came.
        std::optional<BackendResult> answer;
        call([&answer](const BackendResult& r) { answer = r; });
        EXPECT_FALSE(answer.has_value()) << "answered inside the call";
        dispatcher.RunDue();
        EXPECT_TRUE(answer.has_value()) << "no answer in the next frame";
        return answer.value_or(BackendResult::Failure("none", "no answer"));
    }

    // Tests that log in again later rely on this default password.
    BackendResult SignUp(LocalBackend& b, const std::string& id, const std::string& pw = "secret-pw") {
        return Call([&](BackendCallback cb) { b.CustomSignUp(id, pw, std::move(cb)); });
    }
    BackendResult Login(LocalBackend& b, const std::string& id, const std::string& pw) {
        return Call([&](BackendCallback cb) { b.CustomLogin(id, pw, std::move(cb)); });
    }
    BackendResult Insert(LocalBackend& b, const std::string& table, const BackendParam& p) {
        return Call([&](BackendCallback cb) { b.Insert(table, p, std::move(cb)); });
    }
    BackendResult Read(LocalBackend& b, const std::string& table, int limit = 1) {
        return Call([&](BackendCallback cb) { b.GetMyRows(table, limit, std::move(cb)); });
    }
    BackendResult Update(LocalBackend& b, const std::string& table, const BackendParam& p,
                         const std::string& inDate = "") {
        return Call([&](BackendCallback cb) { b.UpdateMyRow(table, inDate, p, std::move(cb)); });
    }
    BackendResult Delete(LocalBackend& b, const std::string& table) {
        return Call([&](BackendCallback cb) { b.DeleteMyRows(table, std::move(cb)); });
    }

    // A missing row and a missing text give different markers, so a failed comparison shows which
    // of the two happened.
    static std::string TextOf(const BackendResult& r, const std::string& column, std::size_t row = 0) {
        auto rows = r.Rows();
        if (row >= rows.size()) return "<no row>";
        return rows[row].Text(column).value_or("<no text>");
    }
};
