/*
 * Numbers the texts from 0 to 127 without gaps, so that a member can serve as an array index.
 * ToString and LocalizeKeyFromName carry a member to its text key and back by way of a name table
 * that follows this numbering.
 */
#pragma once
// The texts the code names directly. A member's text is the "Localization" row whose key is the
// member's name.
#include <optional>
#include <string_view>

// The spelling of a member is data as well as code: renaming one also means changing its entry in
// the name table and the key of its "Localization" row. Names are compared exactly, so StageClear,
// StageClearTitle and stageString are three separate keys.
enum class E_LocalizeKey {
    cancel = 0, save = 1, enter = 2, mute = 3, option = 4, yes = 5, no = 6, monsterKill = 7,
    autoRefund = 8, tankCreate = 9, tankReinforce = 10, gainGold = 11, claim = 12, claim_twotimes = 13,
    tryagain = 14, stopTry = 15, startAniworldMapTitle = 16, stageString = 17, LackFuel_MoveShop = 18,
    Charge_Fuel = 19, LackOfMoney = 20, Use = 21, Remove = 22, LackOfPiece = 23, DailyRewardTitle = 24,
    DailyRewardDesc = 25, StageClearTitle = 26, StageClearDesc = 27, LevelUpRewardTitle = 28,
    LevelUpRewardDesc = 29, PurchaseCompleteTitle = 30, PurchaseCompleteDesc = 31, Gem = 32,
    LackDeckTank = 33, Day = 34, Max = 35, Lobby = 36, Inven = 37, Shop = 38, LeaderBoard = 39,
    TopStage = 40, ShopClear = 41, Confirm = 42, ClaimIn = 43, FuelShop = 44, Remainingtoday = 45,
    Entry = 46, ChangeTank = 47, Target = 48, Damage = 49, DamageRange = 50, Single = 51, Range = 52,
    Speed = 53, LevelUp = 54, Reward = 55, TabToClose = 56, Contrast = 57, Saturation = 58,
    Default = 59, Continue = 60, Result = 61, StageClear = 62, DailySale = 63, Free = 64, AdsReset = 65,
    Gold = 66, GemLimit = 67, deck = 68, monsters = 69, gamestart = 70, InGame = 71, gameguide = 72,
    chapter = 73, wave = 74, gameover = 75, pause = 76, shopPiece = 77, rewardComplete = 78,
    rewardDesc = 79, randomspawn = 80, piece = 81, title_deletenotice = 82, desc_deletenotice = 83,
    uiopenmsg = 84, HelpTitle = 85, HelpDesc1 = 86, HelpDesc2 = 87, HelpDesc3 = 88, HelpDesc4 = 89,
    language = 90, kor = 91, eng = 92, lanChange = 93, package = 94, soldout = 95, piecebox = 96,
    intro = 97, quillbayconnect = 98, login = 99, connectsuccess = 100, connectguide = 101,
    Update_title = 102, Update_contents = 103, LoginWarning_title = 104, LoginWarning_contents = 105,
    LoginFail_title = 106, LoginFail_contents = 107, comingsoon = 108, eventduration = 109,
    eventmap_desc = 110, comingsoon_desc = 111, eventend = 112, notice = 113, money = 114,
    pieceeventduration = 115, box = 116, rankingNumber = 117, nickname = 118, score = 119,
    ratetitle = 120, rateinfo = 121, ratesubtitle = 122, pieceeventcontents = 123, userinfo = 124,
    Event = 125, join = 126, AdsReady = 127,
};

// One more than the last member, AdsReady = 127. It sizes the name table, so it must grow with the
// enum: a member numbered at or past it would get an empty name from ToString and never be found
// by LocalizeKeyFromName.
inline constexpr int E_LocalizeKeyCount = 128;

// The member's name, which is also its text key.
std::string_view ToString(E_LocalizeKey key);
// The member named `name`, or nothing.
std::optional<E_LocalizeKey> LocalizeKeyFromName(std::string_view name);
