#pragma once
// The component the game asks for every back-end request. It runs the sign-in's nickname and data
// steps, the watch for a second connection and the common failure path itself; the other sections
// are parts it owns (SignInRoutes, SignInNotices, RecordTables, BestResults, WaveRewardRecords,
// QuillbayLink), whose routines run on it and so stop when it does.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "backend/BackendParam.h"
#include "backend/BackendResult.h"
#include "online/UserRankInfo.h"
#include "core/ConstValue.h"
#include "core/GameConfig.h"
#include "player/ChapterProgressService.h"
#include "player/DATA_TYPE.h"
#include "player/RecordService.h"
#include "player/ServerTimeSource.h"

class BackendService;
class BestResults;
class QuillbayLink;
class RecordTables;
class SignInNotices;
class SignInRoutes;
class WaveRewardRecords;
namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

// The records, the chapter bests and the server time of the lower layers reach the back-end
// through the services it implements.
class LoginController : public engine::Component,
                        public RecordService,
                        public ChapterProgressService,
                        public ServerTimeSource {
public:
    using DATA_TYPE = ::DATA_TYPE;
    using Action = std::function<void()>;
    using RankingCallback = std::function<void(const std::vector<UserRankInfo>&, const std::optional<UserRankInfo>&)>;

    // What the nickname check found.
    enum class State { none = 0, nicknameOn = 1, getscore = 2, blockOff = 3 };

    LoginController();
    ~LoginController() override;

    static inline engine::Ref<LoginController> instance;
    // The back-end of this run, set by the application before the intro scene loads.
    static inline BackendService* backend = nullptr;
    // Whether the back-end already holds an account of this data folder (set by the application).
    // An unattended run without a stored sign-in then stops instead of creating a second account.
    static inline std::function<bool()> holdsAccounts;
    // No player at the screen (headless commands, tests): a profile without a stored sign-in signs
    // in as a new guest named kUnattendedNickname instead of showing the panel, and a dialog that
    // waits for a press ends the sign-in with its text as the failure.
    static inline bool unattended = false;
    static constexpr const char* kUnattendedNickname = "Player";
    // Settings-store keys of the machine rather than of the player (the server address); a first
    // join, which empties the settings store, keeps them.
    static inline std::vector<std::string> deviceSettingKeys;
    // Memo of a guest account on the back-end.
    static constexpr const char* kGuestMemo = "게스트 로그인으로 로그인함";
    // The event ranking's id on the back-end service (a setting of the configuration file).
    static std::string RANKING_TICK_UUID() { return GameConfig::Get("ranking_uuid"); }

    // The sign-in's scene data.
    engine::Ref<engine::SceneObject> _IOSPanel;
    engine::Ref<engine::InputField> _IOS_ID;
    engine::Ref<engine::InputField> _IOS_PW;
    engine::Ref<engine::Button> confirmButton;
    engine::Ref<engine::SceneObject> enterButton;
    engine::Ref<engine::InputField> _inputField_GuestNickname;
    engine::Ref<engine::SceneObject> nicknameblock;
    engine::Ref<engine::Text> _subText;
    bool isBackendInit = false;
    // Passed to the second-connection watch; no step fills it (the watch follows the account).
    std::string _gameindate;
    std::string _nickindate;
    bool bRunning = false;

    engine::Ref<engine::SceneObject> backendBlock;
    engine::Ref<engine::SceneObject> block;
    std::string error_state;
    bool bMakeNewTable = false;
    bool bEnd_UpdateMyData = false;
    std::string bestScoreIndata;
    bool bDontSaveData = false;
    std::vector<UserRankInfo> list_rankinfo;
    std::string _nickName;

    // Notice title -> content, read once per sign-in: the operators steer live features with them.
    static inline std::map<std::string, std::string, std::less<>> dic_noticeFlag;
    // The content of the notice titled after the flag, or "null" when there is none or when its
    // content does not fit the flag's format (NoticeFlags).
    static std::string GetNoticeFlagValue(ConstValue::NOTICE_FLAG flag);
    static std::string GetNoticeFlagValue(std::string_view title);
    // Reads the notice list into dic_noticeFlag; a failed read leaves it empty (every flag "null").
    engine::Routine TryGetNoticeList();
    // True once the version check (in CoGetNoticeInfo) has stopped the sign-in at the update question.
    bool bStopAtUpdate = false;
    // The game's store page for the device's platform, from the configuration.
    static std::string StorePageAddress(const std::string& platform);

    // True once the player is signed in and the records are loaded.
    bool IsSignedIn() const { return _signedIn; }
    // The last failure reported to the player ("{text} : {status}"); empty when none. Kept after the
    // dialog, for the command line's report.
    const std::string& LastFailure() const { return lastFailure_; }
    // True while the quit save is still on its way.
    bool IsQuitSaving() const { return _quitSaving; }

    // Record tables.
    engine::Routine ReqSaveData(DATA_TYPE dataType, std::string data, std::function<void(bool)> done = {});
    // Inserts one new row per record in one transaction: all are kept or none.
    engine::Routine ReqSaveRecords(std::vector<RecordText> records, std::function<void(bool)> done = {});
    engine::Routine CoReqLoadData(DATA_TYPE dataType, std::function<void(const std::string&)> endCallback,
                                  bool rebuildRecord = true);
    // Reads the "data" texts of up to `limit` rows of a record's table, newest first.
    engine::Routine CoReqLoadRecords(DATA_TYPE dataType, int limit,
                                     std::function<void(const std::vector<std::string>&)> endCallback);
    engine::Routine SaveRecords(std::vector<RecordText> records, std::function<void(bool)> done) override {
        return ReqSaveRecords(std::move(records), std::move(done));
    }
    // The save data rebuilds the record itself, with its version upgrade.
    engine::Routine LoadRecords(DATA_TYPE type, int limit,
                                std::function<void(const std::vector<std::string>&)> end) override {
        return CoReqLoadRecords(type, limit, std::move(end));
    }
    engine::Routine InsertNewTableData(std::string tableName, BackendParam pa, Action sucCallback = {},
                                       Action failCallback = {});
    engine::Routine ReqUpdateMyData(std::string tableName, BackendParam pa, Action sucCallback = {},
                                    Action failCallback = {}, bool bDontAppQuit = false, bool bDeleteAndInsert = false);
    engine::Routine ReqFinish(std::string tableName, BackendParam pa, std::optional<BackendResult> reqCallback,
                              Action sucCallback, Action failCallback, bool bDontAppQuit);
    void PacketFail(const std::string& errorMsg, const std::string& statusCode);
    void ShowErrorPopup(bool bDontAppQuit);

    // Best results and the ranking.
    engine::Routine GetChapterBestWave();
    engine::Routine ReqUpdateChapterBestScore(int inChapter, int inWave, int inScore);
    engine::Routine StoreChapterBest(int chapter, int wave, int score) override {
        return ReqUpdateChapterBestScore(chapter, wave, score);
    }
    engine::Routine ReqUpdateEventBestScore(double score);
    engine::Routine GetTopScore();
    void UpdateRanking(RankingCallback endCallback);
    engine::Routine SetRankingList(RankingCallback endCallback);

    // ---- sign-in ----
    // Opens the service, again every 0.5 s until it opens, then signs in.
    void TryBackendInit();
    // Signs in by the route of the configuration ("signin_route": custom or federation).
    engine::Routine CoBackendPlatformType();
    // The custom panel's join and login buttons.
    void TryJoinCustom();
    void TryLoginCustom();
    engine::Routine CoJoinCustom(std::string inID, std::string inPW);
    engine::Routine CoLoginCustom(std::string inID, std::string inPW);
    // The panel's "play as guest" button.
    void TryGuestLogin();
    engine::Routine BackendGuestLogin();
    // Logs in with the session token the device keeps (the federation's, or a guest's).
    engine::Routine GetLoginBackendToken();
    // The account-link check between the token login and the second-connection watch (the stored
    // Quillbay link, read back); it ends by calling SetDuplicateConnect().
    engine::Routine CheckQuillbayLogin();
    void SetDuplicateConnect();
    void CheckAccessToken();
    // The notice step: the flags, the version check (a version below the lowest allowed one stops
    // here), the login notice, then CoReqUserInfo.
    engine::Routine CoGetNoticeInfo();
    engine::Routine CoReqUserInfo();
    engine::Routine CheckNickname(std::function<void(State)> endCallback);
    engine::Routine Req_Nickname();
    void StateCallback(State state);
    void ShowBlock(bool bShow);
    // Forgets the guest account this device signs in with.
    void DeleteUser();
    const std::string& nickindate() const { return _nickindate; }
    // A row's in-date as the user id: "2021-06-20T10:11:12.345Z" -> "20210620T101112345Z".
    static std::string UserIdOf(std::string_view inDate);

    // Wave rewards: reads the rewards taken (into SaveData::dic_chapterClearedReward), and records
    // one more. The save answers true once recorded; false, sending nothing, for a reward taken
    // before or already on its way, and false after a failure (shown by the error popup).
    engine::Routine CoLoadChapterWaveReward(Action endCallback = {});
    engine::Routine CoSaveChapterWaveReward(int chapter, int wave, std::function<void(bool)> endCallback);

    void FetchServerTime(TimeAnswer answer) override;

    // ---- Quillbay ----
    // CheckQuillbayLogin (above) reads the stored account link; a failed or empty read leaves the
    // game unlinked.
    // Stores a new link given in its stored form (five comma-separated values); `endCallback` runs
    // when done, whether or not the link was kept.
    void QuillbayLogin(std::string quillbayInfo, Action endCallback);
    // Reports one cleared chapter (index from 0) to the linked account; the answer is only logged.
    engine::Routine CoSendQuillBayUserClearInfo(int chaperindex);
    // Reports every cleared chapter, then marks the reports sent ("SEND_CHAPTERCLEARINFO" = 1).
    engine::Routine SendAllClearChapterEventInfo(Action callback);
    engine::Routine ReportChapterClear(int chapter) override { return CoSendQuillBayUserClearInfo(chapter); }
    // The five values of a stored link; none unless it splits into exactly five.
    static std::optional<std::vector<std::string>> SplitQuillbayInfo(const std::string& stored);

    void OnApplicationQuit() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The part that shows its panel and dialogs.
    friend class SignInRoutes;

    engine::Routine CoQuitSave();
    engine::Routine CoWatchConnection();
    engine::Routine CoGetScore();
    // A dialog with one button; in an unattended run its text also ends the sign-in as the failure.
    void ShowMessage(const std::string& title, const std::string& text, Action confirm = {}, Action close = {});
    void ShowPanel(bool shown);
    void SetSubText(const std::string& text);
    std::string NicknameInput() const;

    bool _keepHeldRecords = false;  // an account from before nicknames: its records stay
    bool _nicknameRunning = false;
    bool _watching = false;

    bool _signedIn = false;
    bool _quitSaving = false;
    std::string lastFailure_;

    // Its parts, made with it and gone with it: a routine of theirs never outlives them.
    std::unique_ptr<RecordTables> records_;
    std::unique_ptr<SignInNotices> notices_;
    std::unique_ptr<BestResults> best_;
    std::unique_ptr<WaveRewardRecords> rewards_;
    std::unique_ptr<QuillbayLink> quillbay_;
    std::unique_ptr<SignInRoutes> routes_;
};
