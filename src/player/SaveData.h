#pragma once
// The long-lived holder of everything the game remembers about the player: the base, inventory and
// shop records, chapter bests, wave rewards taken, the best event run and the linked Quillbay
// account. The three records live only in the player's server tables; the load and save routines
// reach them through the record service that the sign-in controller provides.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ChapterData.h"
#include "data/OrderedMap.h"
#include "engine/Routine.h"
#include "player/BaseData.h"
#include "player/DATA_TYPE.h"
#include "player/InvenData.h"
#include "player/QuillbayInfo.h"
#include "player/ShopData.h"
#include "core/Singleton.h"

class RecordService;

class SaveData : public Singleton<SaveData> {
public:
    // The current record format, written into new records.
    static constexpr int version = 2;

    // None until InitData (after sign-in); the load routines log "Init First!!" before that.
    static inline std::shared_ptr<BaseData> baseData;
    static inline std::shared_ptr<InvenData> invenData;
    static inline std::shared_ptr<ShopData> shopData;
    static inline OrderedMap<int, ChapterData> dic_chapterClearedWave;
    static inline OrderedMap<int, std::vector<int>> dic_chapterClearedReward;
    static inline std::optional<QuillbayInfo> quillbayInfo;
    static inline int bestEventWave = 0;
    static inline int bestEventScore = 0;
    // Where the bug report goes (a setting); the report is not opened while it is empty.
    static inline std::string supportMailAddress;

    // Where the records are loaded from and saved to; null while there is none.
    static void SetRecordService(RecordService* service);

    // New-player records, empty chapter dictionaries, no event best.
    static void InitData();

    // Loading (once per sign-in): base, inventory, shop, each with its version upgrade. A record whose
    // newest stored text does not read back is taken from the newest older one that does (of the
    // `kOlderRowsTried` newest), and marked changed so that the next save puts it on top again.
    // Loading stops at the first record that cannot be loaded, with LoadFailure set.
    static constexpr int kOlderRowsTried = 100;
    static engine::Routine GetUserData();
    static engine::Routine CoGetBaseData();
    static engine::Routine CoGetInvetData();
    static engine::Routine CoGetShopData();
    static engine::Routine CoLoad_BaseData();
    static engine::Routine CoLoad_InvenData();
    static engine::Routine CoLoad_ShopData();

    // Saving: a record is sent only while it is marked changed; a successful send clears the mark
    // unless the record changed again meanwhile. Save_AllData sends the changed records in one
    // request, so the server keeps all of them or none.
    static engine::Routine CoSave_BaseData();
    static engine::Routine CoSave_InvenData();
    static engine::Routine CoSave_ShopData();
    static engine::Routine Save_Data(DATA_TYPE datatype, std::function<void()> endCallback = {});
    static engine::Routine Save_AllData(std::function<void()> endCallback = {});
    // Starts Save_AllData at once on the one SaveData object (the fuel time charge).
    static void StartSaveAll();

    // New-player records in place of the held ones; they are sent only once changed.
    static void DeleteLocalData();

    // Rebuild the held record from a stored text. A broken text is logged, kept in LastRecordError,
    // and the held record stays exactly as it was.
    static bool LoadBaseDataText(std::string_view text);
    static bool LoadShopDataText(std::string_view text);
    static bool SetInvendata(std::string_view text);
    static const std::string& LastRecordError();
    // Why the last GetUserData stopped (a failed request, or a record none of whose stored texts
    // reads back); empty when every record was loaded. The held records must not be saved then.
    static const std::string& LoadFailure();

    static void SetQuillbayInfo(const std::string& nick, const std::string& id, const std::string& badge,
                                const std::string& no, const std::string& connetkey);

    // The bug-report action: a new mail to the support address with the device's model and system.
    void OnClickEvent();
    // URL-encodes the UTF-8 bytes, with spaces as "%20".
    static std::string EscapeURL(std::string_view url);
    static std::string BugReportURL(std::string_view mailAddress, std::string_view deviceModel,
                                    std::string_view operatingSystem);
};
