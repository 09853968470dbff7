/*
 * Sends a back-end request and holds the calling routine until the callback has filled the shared
 * answer, then passes a failure on to the sign-in controller.
 */
#include "online/BackendAsk.h"

#include "online/LoginController.h"

BackendCallback BackendAsk::Into(const std::shared_ptr<Answer>& answer) {
    return [answer](const BackendResult& r) { answer->result = r; };
}

engine::Until BackendAsk::Answered(const std::shared_ptr<Answer>& answer) {
    return engine::Until([answer] { return answer->result.has_value(); });
}

engine::Routine BackendAsk::Ask(LoginController& login, std::shared_ptr<Answer> answer,
                                std::function<void(BackendService&, BackendCallback)> send) {
    if (BackendService* service = LoginController::backend)
        send(*service, Into(answer));
    else
        answer->result = BackendResult::Failure("503", "No back-end service");
    // Without a service the answer was filled just above, so this wait ends at once.
    co_await Answered(answer);
    if (!answer->result->IsSuccess()) login.PacketFail(answer->result->Message(), answer->result->StatusCode());
}
