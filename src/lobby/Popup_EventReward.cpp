/*
 * Shows the event's ranks, rewards, description and link from one notice flag. InitUI binds the
 * buttons once but reads the flag on each call, and Fill spreads its fields over the texts. The
 * link button later takes its address from the text that Fill set.
 */
#include "lobby/Popup_EventReward.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "online/LoginController.h"
#include "online/NoticeFlags.h"
#include "ui/CommonButton.h"
#include "ui/PopupController.h"
#include "ui/Utils.h"

namespace Utils = CustomUtils::Utils;

namespace {

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}

}  // namespace

void Popup_EventReward::InitUI() {
    if (!_isInit) {
        _isInit = true;
        if (close) close->InitButton([this] { ClosePopup(false, {}, false); });
        if (link)
            link->InitButton([this] {
                // Copied before the popup closes, so the check and the browser call below do not
                // depend on its texts any more.
                const std::string address = text_link ? text_link->GetText() : std::string();
                ClosePopup(false, {}, false);
                // Only a web address goes to the browser; the flag is operator text.
                if (address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0)
                    engine::Engine::Current().App().OpenURL(address);
                else if (!address.empty())
                    Utils::LogError("Popup_EventReward: the event link is not a web address: " + address);
            });
    }
    // Every language other than Korean gets the _ENG flag.
    const bool korean = Utils::GetLanguageKey() == E_LanguageKey::eKor;
    Fill(LoginController::GetNoticeFlagValue(korean ? ConstValue::NOTICE_FLAG::EVENT_MAP_REWARD
                                                    : ConstValue::NOTICE_FLAG::EVENT_MAP_REWARD_ENG));
}

void Popup_EventReward::Fill(const std::string& flag) {
    std::vector<std::string> fields;
    // A null flag or one that fails to parse leaves no fields, and the code below then blanks
    // every text.
    if (flag != ConstValue::NOTICE_VALUE_NULL) fields = NoticeFlags::ParseEventReward(flag).value_or(fields);
    // The last two fields are the description and the address; the pairs come before them.
    const std::size_t pairs = fields.size() >= 2 ? (fields.size() - 2) / 2 : 0;
    // Six fields make two pairs: 0 and 1, then 2 and 3, with 4 as description and 5 as address.
    // Running to the longer list clears rows left without a pair.
    for (std::size_t j = 0; j < text_rank.size() || j < text_reward.size(); ++j) {
        const bool has = j < pairs;
        if (j < text_rank.size()) SetText(text_rank[j], has ? fields[2 * j] : "");
        if (j < text_reward.size()) SetText(text_reward[j], has ? fields[2 * j + 1] : "");
    }
    SetText(text_desc, fields.size() >= 2 ? fields[fields.size() - 2] : "");
    SetText(text_link, fields.empty() ? "" : fields.back());
}

void Popup_EventReward::ClosePopup(bool bEscape, Action callback, bool save) {
    LowerBlock();
    PopupBase::ClosePopup(bEscape, std::move(callback), save);
}
