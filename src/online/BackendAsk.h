#pragma once
// One back-end request awaited by a routine of the sign-in controller: the answer is filled by the
// service's callback and polled by the waiting routine.
#include <functional>
#include <memory>
#include <optional>

#include "backend/BackendResult.h"
#include "backend/BackendService.h"
#include "engine/Routine.h"

class LoginController;

class BackendAsk {
public:
    // Shared, so that an answer arriving after the routine was stopped writes into live memory.
    struct Answer {
        std::optional<BackendResult> result;
    };

    static std::shared_ptr<Answer> NewAnswer() { return std::make_shared<Answer>(); }
    static BackendCallback Into(const std::shared_ptr<Answer>& answer);
    static engine::Until Answered(const std::shared_ptr<Answer>& answer);

    // Sends one request (answered "503" when there is no back-end service), waits for its answer and
    // reports a failure through the common failure path; the answer is left in `answer`.
    static engine::Routine Ask(LoginController& login, std::shared_ptr<Answer> answer,
                               std::function<void(BackendService&, BackendCallback)> send);
};
