#include "player/SaveData.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "player/RecordLog.h"
#include "player/RecordService.h"

// GCC 12 destroys the temporaries of a co_await operand twice, so a routine that takes arguments is
// always built into a named local first and then awaited.

namespace {

RecordService*& Service() {
    static RecordService* service = nullptr;
    return service;
}

std::string& LastError() {
    static std::string error;
    return error;
}

void Reject(const std::string& error) {
    LastError() = error;
    RecordLog::Error(error + "; the held record keeps its current values");
}

std::string_view NameOf(DATA_TYPE type) { return TableNameOf(type); }

// The stored text of a record as it would be sent now (a sent text always carries the mark).
template <typename Record>
std::string TextToSend(Record& record, bool Record::*changed, std::string (Record::*text)() const) {
    const bool mark = record.*changed;
    record.*changed = true;
    std::string out = (record.*text)();
    record.*changed = mark;
    return out;
}

// Sends a record's text. The mark stays set while the text is on its way; once the server has it the
// mark is cleared, unless the record changed meanwhile (its text is no longer the one sent), so that
// no change is forgotten whoever else touched the mark. A failed or unanswered send keeps it set.
template <typename Record>
engine::Routine Send(DATA_TYPE type, std::shared_ptr<Record> record, bool Record::*changed,
                     std::string (Record::*text)() const) {
    if (!record || !(record.get()->*changed)) co_return;
    if (!Service()) {
        RecordLog::Error(std::string(NameOf(type)) + ": no record channel to the server; not saved");
        co_return;
    }
    const std::string data = TextToSend(*record, changed, text);
    auto answer = std::make_shared<std::optional<bool>>();
    std::function<void(bool)> done = [answer](bool sent) { *answer = sent; };
    engine::Routine sending = Service()->SaveRecord(type, data, std::move(done));
    co_await sending;
    if (!answer->value_or(false)) {
        record.get()->*changed = true;
        RecordLog::Error(std::string(NameOf(type)) + ": the save failed; the record stays marked changed");
        co_return;
    }
    record.get()->*changed = TextToSend(*record, changed, text) != data;
    RecordLog::Info("SAVE Success : " + std::string(NameOf(type)));
}

// Reads a record's stored text; none when the request failed or there is no channel.
engine::Routine Fetch(DATA_TYPE type, std::shared_ptr<std::optional<std::string>> text) {
    if (!Service()) {
        RecordLog::Error(std::string(NameOf(type)) + ": no record channel to the server; not loaded");
        co_return;
    }
    std::function<void(const std::string&)> end = [text](const std::string& t) { *text = t; };
    engine::Routine loading = Service()->LoadRecord(type, std::move(end));
    co_await loading;
}

// A record rebuilt from its stored text replaces the held one; a broken text changes nothing.
template <typename Record>
bool Rebuild(std::shared_ptr<Record>& held, std::string_view text) {
    std::string error;
    auto record = Record::FromJson(text, error);
    if (!record) {
        Reject(error);
        return false;
    }
    held = std::move(record);
    return true;
}

// Loads one held record and brings an older format up to the current version.
template <typename Record>
engine::Routine GetRecord(std::shared_ptr<Record>& held, engine::Routine (*load)(), engine::Routine (*save)(),
                          void (*upgrade)(Record&) = nullptr) {
    if (!held) {
        RecordLog::Error("Init First!!");
        co_return;
    }
    engine::Routine loading = load();
    co_await loading;
    if (held->version != SaveData::version) {
        if (upgrade) upgrade(*held);
        held->version = SaveData::version;
        engine::Routine saving = save();
        co_await saving;
    }
}

void StartOnInstance(engine::Routine routine) {
    if (!engine::Engine::HasCurrent()) {
        RecordLog::Error("no engine is running: the save routine does not start");
        return;
    }
    SaveData::Instance()->StartRoutine(std::move(routine));
}

}  // namespace

void SaveData::SetRecordService(RecordService* service) { Service() = service; }

void SaveData::InitData() {
    baseData = std::make_shared<BaseData>();
    invenData = std::make_shared<InvenData>();
    shopData = std::make_shared<ShopData>();
    dic_chapterClearedWave.clear();
    dic_chapterClearedReward.clear();
    bestEventWave = 0;
    bestEventScore = 0;
}

engine::Routine SaveData::GetUserData() {
    co_await CoGetBaseData();
    co_await CoGetInvetData();
    co_await CoGetShopData();
}

engine::Routine SaveData::CoGetBaseData() { return GetRecord(baseData, &CoLoad_BaseData, &CoSave_BaseData); }

engine::Routine SaveData::CoGetInvetData() {
    // The first format had no deck choice of its own. The inventory text carries no changed mark,
    // so the upgraded inventory goes out with its next change.
    return GetRecord(invenData, &CoLoad_InvenData, &CoSave_InvenData, +[](InvenData& inv) {
        if (inv.version <= 1) inv.selectDeck = 0;
    });
}

engine::Routine SaveData::CoGetShopData() { return GetRecord(shopData, &CoLoad_ShopData, &CoSave_ShopData); }

engine::Routine SaveData::CoLoad_BaseData() {
    auto text = std::make_shared<std::optional<std::string>>();
    engine::Routine fetch = Fetch(DATA_TYPE::E_BASE, text);
    co_await fetch;
    if (*text && !(*text)->empty()) LoadBaseDataText(**text);
    if (baseData) baseData->LoadDataSet();
}

engine::Routine SaveData::CoLoad_InvenData() {
    auto text = std::make_shared<std::optional<std::string>>();
    engine::Routine fetch = Fetch(DATA_TYPE::E_INVEN, text);
    co_await fetch;
    if (*text) SetInvendata(**text);
}

engine::Routine SaveData::CoLoad_ShopData() {
    auto text = std::make_shared<std::optional<std::string>>();
    engine::Routine fetch = Fetch(DATA_TYPE::E_SHOP, text);
    co_await fetch;
    if (*text && !(*text)->empty()) LoadShopDataText(**text);
}

engine::Routine SaveData::CoSave_BaseData() {
    return Send(DATA_TYPE::E_BASE, baseData, &BaseData::bBasedataChanged, &BaseData::ToJson);
}

engine::Routine SaveData::CoSave_InvenData() {
    return Send(DATA_TYPE::E_INVEN, invenData, &InvenData::bInvendataChanged, &InvenData::ToText);
}

engine::Routine SaveData::CoSave_ShopData() {
    return Send(DATA_TYPE::E_SHOP, shopData, &ShopData::bShopdataChanged, &ShopData::ToJson);
}

engine::Routine SaveData::Save_Data(DATA_TYPE datatype, std::function<void()> endCallback) {
    switch (datatype) {
        case DATA_TYPE::E_BASE: co_await CoSave_BaseData(); break;
        case DATA_TYPE::E_INVEN: co_await CoSave_InvenData(); break;
        case DATA_TYPE::E_SHOP: co_await CoSave_ShopData(); break;
    }
    if (endCallback) endCallback();
}

engine::Routine SaveData::Save_AllData(std::function<void()> endCallback) {
    co_await CoSave_BaseData();
    co_await CoSave_InvenData();
    co_await CoSave_ShopData();
    if (endCallback) endCallback();
}

void SaveData::StartSaveAll() { StartOnInstance(Save_AllData()); }

void SaveData::DeleteLocalData() {
    baseData = std::make_shared<BaseData>();
    invenData = std::make_shared<InvenData>();
    shopData = std::make_shared<ShopData>();
    StartOnInstance(CoSave_BaseData());
    StartOnInstance(CoSave_InvenData());
    StartOnInstance(CoSave_ShopData());
}

bool SaveData::LoadBaseDataText(std::string_view text) { return Rebuild(baseData, text); }

bool SaveData::LoadShopDataText(std::string_view text) { return Rebuild(shopData, text); }

bool SaveData::SetInvendata(std::string_view text) {
    if (!invenData) {
        RecordLog::Error("Init First!!");
        return false;
    }
    std::string error;
    if (!invenData->SetInvendata(text, error)) {
        Reject(error);
        return false;
    }
    return true;
}

const std::string& SaveData::LastRecordError() { return LastError(); }

void SaveData::SetQuillbayInfo(const std::string& nick, const std::string& id, const std::string& badge,
                               const std::string& no, const std::string& connetkey) {
    quillbayInfo = QuillbayInfo{nick, id, badge, no, connetkey};
}

std::string SaveData::EscapeURL(std::string_view url) {
    std::string out;
    for (unsigned char c : url) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '!' || c == '*' || c == '(' || c == ')';
        if (plain) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";  // the form encoding's "+", then every "+" as "%20"
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string SaveData::BugReportURL(std::string_view mailAddress, std::string_view deviceModel,
                                   std::string_view operatingSystem) {
    const std::string body = "이 곳에 내용을 작성해주세요.\n\n\n\n________Device Model : " + std::string(deviceModel) +
                             "\n\nDevice OS : " + std::string(operatingSystem) + "\n\n________";
    return "mailto:" + std::string(mailAddress) + "?subject=" + EscapeURL("버그 리포트 / 기타 문의사항") +
           "&body=" + EscapeURL(body);
}

void SaveData::OnClickEvent() {
    if (supportMailAddress.empty()) {
        RecordLog::Error("bug report: no support mail address is configured");
        return;
    }
    auto& app = engine::Engine::Current().App();
    const engine::DeviceInfo& device = app.Device();
    if (!app.OpenURL(BugReportURL(supportMailAddress, device.deviceModel, device.operatingSystem)))
        RecordLog::Error("bug report: the mail address could not be opened");
}
