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

std::string& LoadError() {
    static std::string error;
    return error;
}

// One record on its way: the text sent, and how its mark is settled once the answer is in.
struct Outgoing {
    RecordText text;
    std::function<void(bool sent)> settle;
};

// The mark stays set while the text is on its way; once the server has it the mark is cleared,
// unless the record changed meanwhile (its text is no longer the one sent), so that no change is
// forgotten whoever else touched the mark. A failed or unanswered send keeps it set.
template <typename Record>
void Prepare(std::vector<Outgoing>& out, DATA_TYPE type, std::shared_ptr<Record> record, bool Record::*changed,
             std::string (Record::*text)() const) {
    if (!record || !(record.get()->*changed)) return;
    std::string data = TextToSend(*record, changed, text);
    auto settle = [type, record, changed, text, data](bool sent) {
        if (!sent) {
            record.get()->*changed = true;
            RecordLog::Error(std::string(NameOf(type)) + ": the save failed; the record stays marked changed");
            return;
        }
        record.get()->*changed = TextToSend(*record, changed, text) != data;
        RecordLog::Info("SAVE Success : " + std::string(NameOf(type)));
    };
    out.push_back({{type, std::move(data)}, std::move(settle)});
}

void PrepareBase(std::vector<Outgoing>& out) {
    Prepare(out, DATA_TYPE::E_BASE, SaveData::baseData, &BaseData::bBasedataChanged, &BaseData::ToJson);
}
void PrepareInven(std::vector<Outgoing>& out) {
    Prepare(out, DATA_TYPE::E_INVEN, SaveData::invenData, &InvenData::bInvendataChanged, &InvenData::ToText);
}
void PrepareShop(std::vector<Outgoing>& out) {
    Prepare(out, DATA_TYPE::E_SHOP, SaveData::shopData, &ShopData::bShopdataChanged, &ShopData::ToJson);
}

// Sends the prepared records in one request: the server keeps all of them or none.
engine::Routine Send(std::vector<Outgoing> outgoing) {
    if (outgoing.empty()) co_return;
    if (!Service()) {
        for (const Outgoing& o : outgoing)
            RecordLog::Error(std::string(NameOf(o.text.type)) + ": no record service to the server; not saved");
        co_return;
    }
    std::vector<RecordText> texts;
    for (const Outgoing& o : outgoing) texts.push_back(o.text);
    auto answer = std::make_shared<std::optional<bool>>();
    std::function<void(bool)> done = [answer](bool sent) { *answer = sent; };
    engine::Routine sending = Service()->SaveRecords(std::move(texts), std::move(done));
    co_await sending;
    for (const Outgoing& o : outgoing) o.settle(answer->value_or(false));
}

using StoredTexts = std::shared_ptr<std::optional<std::vector<std::string>>>;

// Reads up to `limit` stored texts of a record, newest first; none when the request failed or
// there is no channel.
engine::Routine Fetch(DATA_TYPE type, int limit, StoredTexts texts) {
    if (!Service()) {
        RecordLog::Error(std::string(NameOf(type)) + ": no record service to the server; not loaded");
        co_return;
    }
    std::function<void(const std::vector<std::string>&)> end = [texts](const std::vector<std::string>& t) {
        *texts = t;
    };
    engine::Routine loading = Service()->LoadRecords(type, limit, std::move(end));
    co_await loading;
}

// Takes the newest stored text of a record that reads back. A damaged newest row is never the
// base of a save: older rows are asked for and tried newest first; the rows stay on the server
// as they are. No row at all is a new player.
engine::Routine LoadNewestReadable(DATA_TYPE type, std::function<bool(std::string_view)> read,
                                   std::function<void()> markChanged) {
    const std::string name(NameOf(type));
    std::string newestError;
    std::size_t tried = 0;
    for (int limit : {1, SaveData::kOlderRowsTried}) {
        auto texts = std::make_shared<std::optional<std::vector<std::string>>>();
        engine::Routine fetch = Fetch(type, limit, texts);
        co_await fetch;
        if (!*texts) {
            LoadError() = name + ": the stored record could not be fetched";
            co_return;
        }
        const std::vector<std::string>& rows = **texts;
        for (; tried < rows.size(); ++tried) {
            bool ok = false;
            if (rows[tried].empty())
                Reject(name + ": a stored row holds no record text");
            else
                ok = read(rows[tried]);
            if (ok) {
                if (tried > 0) {
                    RecordLog::Error(name + ": the newest stored record does not read back (" + newestError +
                                     "); playing on the newest that does, " + std::to_string(tried) +
                                     " save(s) older");
                    markChanged();
                }
                co_return;
            }
            if (tried == 0) newestError = LastError();
        }
        if (rows.size() < static_cast<std::size_t>(limit)) break;  // every row there is was tried
    }
    if (tried == 0) co_return;
    LoadError() = name + ": none of the " + std::to_string(tried) +
                  " newest stored records reads back (newest: " + newestError + ")";
    RecordLog::Error(LoadError());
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
    if (!LoadError().empty()) co_return;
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
    LoadError().clear();
    co_await CoGetBaseData();
    if (!LoadError().empty()) co_return;
    co_await CoGetInvetData();
    if (!LoadError().empty()) co_return;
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
    engine::Routine loading = LoadNewestReadable(
        DATA_TYPE::E_BASE, [](std::string_view text) { return LoadBaseDataText(text); },
        [] { baseData->bBasedataChanged = true; });
    co_await loading;
    if (baseData) baseData->LoadDataSet();
}

engine::Routine SaveData::CoLoad_InvenData() {
    engine::Routine loading = LoadNewestReadable(
        DATA_TYPE::E_INVEN, [](std::string_view text) { return SetInvendata(text); },
        [] { invenData->bInvendataChanged = true; });
    co_await loading;
}

engine::Routine SaveData::CoLoad_ShopData() {
    engine::Routine loading = LoadNewestReadable(
        DATA_TYPE::E_SHOP, [](std::string_view text) { return LoadShopDataText(text); },
        [] { shopData->bShopdataChanged = true; });
    co_await loading;
}

engine::Routine SaveData::CoSave_BaseData() {
    std::vector<Outgoing> out;
    PrepareBase(out);
    return Send(std::move(out));
}

engine::Routine SaveData::CoSave_InvenData() {
    std::vector<Outgoing> out;
    PrepareInven(out);
    return Send(std::move(out));
}

engine::Routine SaveData::CoSave_ShopData() {
    std::vector<Outgoing> out;
    PrepareShop(out);
    return Send(std::move(out));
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
    std::vector<Outgoing> out;
    PrepareBase(out);
    PrepareInven(out);
    PrepareShop(out);
    engine::Routine sending = Send(std::move(out));
    co_await sending;
    if (endCallback) endCallback();
}

void SaveData::StartSaveAll() { StartOnInstance(Save_AllData()); }

void SaveData::DeleteLocalData() {
    baseData = std::make_shared<BaseData>();
    invenData = std::make_shared<InvenData>();
    shopData = std::make_shared<ShopData>();
    StartOnInstance(Save_AllData());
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

const std::string& SaveData::LoadFailure() { return LoadError(); }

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
