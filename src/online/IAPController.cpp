/*
 * Carries a purchase from the shop's request to goods that are granted, saved and confirmed.
 * BuyItem notes the product and its callback and asks the service; paid purchases come back
 * through ProcessPurchase into a queue, which a single CoDeliver routine empties one by one.
 * _callbackProduct, _buyItemCallback and _purchasing together describe the shop's wait and are
 * cleared together, whether it ends in delivery, failure or deferral. The order in CoDeliver
 * matters: the store may hear the confirmation only after the save, because until then its pending
 * entry is what brings the purchase back.
 */
#include "online/IAPController.h"

#include "backend/BackendService.h"
#include "core/UtilsLog.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "online/DesktopSignIn.h"
#include "online/DesktopStore.h"
#include "online/LoginController.h"
#include "player/SaveData.h"
#include "ui/PopupController.h"
#include "ui/Popup_Common.h"

namespace Utils = CustomUtils::Utils;

namespace {

// Ids are joined without escaping, so an id must not contain a semicolon.
std::string JoinList(const std::vector<std::string>& ids) {
    std::string text;
    for (const std::string& id : ids) text += (text.empty() ? "" : ";") + id;
    return text;
}

// The reverse of JoinList. Empty pieces are skipped, so "gem_1;;package_1" gives two ids and an
// empty text gives none.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        // After the last separator find() returns npos, which min turns into the end of the text;
        // start then passes the size and the loop ends.
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (end > start) ids.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

// True when what a delivery uses is there: a signed-in login to write the record, the player's
// data to take the goods, and the popups to report problems.
bool ReadyToGrant() {
    LoginController* login = LoginController::instance.Get();
    return login && login->IsSignedIn() && SaveData::baseData && SaveData::invenData && SaveData::shopData &&
           PopupController::instance;
}

}  // namespace

engine::Routine IAPController::CoCheckGoogleInit() {
    // Made once and kept; a later call authenticates again with the same object.
    if (!_signIn)
        _signIn = signInFactory ? signInFactory()
                                : std::make_shared<DesktopSignIn>(engine::Engine::Current().Credentials());
    if (!_signIn) co_return;
    // Shared with the callback, so the flag stays valid even if the answer comes after this
    // routine has gone. The answer's value is ignored here, since LoginSuccess asks _signIn
    // itself.
    auto answered = std::make_shared<bool>(false);
    _signIn->Authenticate([answered](bool) { *answered = true; });
    auto ready = [answered] { return *answered; };
    co_await engine::Until(ready);
}

void IAPController::Awake() {
    // One controller for the whole run: a later intro scene's copy gives way to it.
    if (instance && instance.Get() != this) {
        Owner().Destroy();
        return;
    }
    instance = this;
    engine::Engine::Current().MarkSurvive(Owner());
    // A store that is already there or still starting is kept; a second InitStore would replace it
    // and its listener.
    if (storeController || _service) return;
    purchasedProductList.clear();
    InitStore();
}

void IAPController::OnDestroy() {
    // A surplus copy destroyed by Awake also comes through here and must not clear the reference
    // to the one that stays.
    if (instance.Get() == this) instance.Reset();
}

void IAPController::InitStore() {
    _service = serviceFactory ? serviceFactory()
                              : std::make_shared<DesktopStore>(engine::Engine::Current().Config().dataDir);
    engine::Ref<IAPController> self(this);
    // The service may keep the listener, as the desktop store does; a strong pointer inside it
    // would make the service own itself and never be freed.
    std::weak_ptr<PurchaseService> weak = _service;
    PurchaseListener listener;
    listener.onInitialized = [self, weak] {
        if (self) self->OnInitialized(weak.lock());
    };
    listener.onInitializeFailed = [self](const std::string& error) {
        if (self) self->OnInitializeFailed(error);
    };
    listener.processPurchase = [self](const StorePurchase& p) {
        // With the controller gone nobody can grant the goods, so the store is told to keep the
        // purchase.
        return self ? self->ProcessPurchase(p) : PurchaseProcessingResult::Pending;
    };
    listener.onPurchaseFailed = [self](const std::string& id, PurchaseFailureReason reason) {
        if (self) self->OnPurchaseFailed(id, reason);
    };
    listener.onPurchaseDeferred = [self](const std::string& id) {
        if (self) self->OnPurchaseDeferred(id);
    };
    _service->Initialize(sProductID, std::move(listener));
}

// Set only now and not in InitStore, so that BuyItem and GetProduct treat a service that is still
// starting as no store.
void IAPController::OnInitialized(std::shared_ptr<PurchaseService> service) { storeController = std::move(service); }

void IAPController::OnInitializeFailed(const std::string& error) {
    Utils::LogError("IAPController: the store did not start: " + error);
    ShowMessage("Error", "Init Fail : " + error);
}

void IAPController::BuyItem(const std::string& _produceId, Action buyItemCallback) {
    // A refused call drops the callback without running it and shows no message.
    if (!storeController || IsPurchasing()) return;
    ShowBlock(true);
    _purchasing = true;
    // The wait is noted before the service is asked, since its answers are matched against
    // _callbackProduct.
    _callbackProduct = _produceId;
    _buyItemCallback = std::move(buyItemCallback);
    storeController->InitiatePurchase(_produceId);
}

const PurchaseProduct* IAPController::GetProduct(const std::string& _productId) const {
    return storeController ? storeController->GetProduct(_productId) : nullptr;
}

std::string IAPController::GetProductPrice(const std::string& _productId) const {
    const PurchaseProduct* product = GetProduct(_productId);
    return product ? product->price + " " + product->currency : std::string{};
}

void IAPController::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) {
    Utils::LogError("IAPController: purchase of " + productId + " failed: " + PurchaseFailureName(reason));
    // Only a failure of the product the shop waits for ends that wait; the message is shown either
    // way, and closing it lifts the block.
    if (productId == _callbackProduct) {
        _buyItemCallback = {};
        _callbackProduct.clear();
        _purchasing = false;
    }
    ShowMessage("Error", "Purchase Fail : " + PurchaseFailureName(reason));
}

void IAPController::OnPurchaseDeferred(const std::string& productId) {
    if (productId == _callbackProduct) {
        // The callback is given up here, so when the payment clears the goods come through
        // productGrant instead.
        _buyItemCallback = {};
        _callbackProduct.clear();
        _purchasing = false;
    }
    ShowMessage("Purchase", "Purchase Pending : the goods arrive once the store has the payment");
}

PurchaseProcessingResult IAPController::ProcessPurchase(const StorePurchase& purchase) {
    // Kept pending with the store until it is recorded, granted and saved.
    _deliveries.push_back(purchase);
    // A running routine picks the new entry up by itself. A second one would work on the same
    // front entry and could grant it twice.
    if (!_coDeliver) _coDeliver = StartRoutine(CoDeliver());
    return PurchaseProcessingResult::Pending;
}

engine::Routine IAPController::CoDeliver() {
    while (!_deliveries.empty()) {
        // A purchase delivered at the start waits for the sign-in and the player's records.
        while (!ReadyToGrant()) co_await engine::NextFrame{};
        // A copy, because the entry leaves the queue before its last use. Until then the entry
        // stays at the front, which keeps IsPurchasing true while it is recorded.
        const StorePurchase purchase = _deliveries.front();
        if (SaveData::shopData->WasPurchaseGranted(purchase.transactionId)) {
            // Granted and saved before, but the store never heard: it only needs the confirmation.
            _deliveries.pop_front();
            Utils::Log("IAPController: " + purchase.productId + " (" + purchase.transactionId +
                       ") was granted before; confirming it with the store");
            FinishCallbackOf(purchase);
            if (storeController) storeController->ConfirmPendingPurchase(purchase);
            continue;
        }
        bool granted = false;
        co_await CoRecord(purchase, granted);
        _deliveries.pop_front();
        // Must follow CoRecord, which still needs the noted product and callback to find out
        // whether the shop is waiting.
        FinishCallbackOf(purchase);
        if (!granted) {
            // Left with the store: delivered again at the next start.
            ShowBlock(false);
            continue;
        }
        co_await SaveData::Save_AllData();
        ShowBlock(false);
        // Changes left over after the save mean that it failed. The store is not told, so the
        // purchase comes back at the next start, where the saved transaction ids decide whether it
        // is granted or only confirmed.
        if (PopupBase::HasUnsavedChanges()) {
            Utils::LogError("IAPController: " + purchase.productId + " was granted but the records did not save; "
                            "the store keeps the purchase");
            continue;
        }
        if (storeController) storeController->ConfirmPendingPurchase(purchase);
    }
    // Lets the next ProcessPurchase start a new routine.
    _coDeliver = {};
}

// Compared by product, as no transaction id exists yet when BuyItem notes the wait.
void IAPController::FinishCallbackOf(const StorePurchase& purchase) {
    if (purchase.productId != _callbackProduct) return;
    _callbackProduct.clear();
    _buyItemCallback = {};
    _purchasing = false;
}

// Puts the stored list in front of this run's purchases. It may succeed only once per run: a
// second pass would append the stored ids again. CoRecord guards this with _listLoaded.
engine::Routine IAPController::CoLoadStoredList(bool& loaded) {
    loaded = false;
    BackendService* backend = LoginController::backend;
    if (!backend) co_return;
    auto answer = std::make_shared<std::optional<BackendResult>>();
    backend->GetMyRows(kPurchaseTable, 1, [answer](const BackendResult& r) { *answer = r; });
    // A plain frame loop: GCC 12 destroys a capturing lambda written inside a co_await twice.
    while (!answer->has_value()) co_await engine::NextFrame{};
    const BackendResult& result = **answer;
    // A 404 counts as a player without a record yet and leads to an empty list; other failures
    // leave `loaded` false.
    if (!result.IsSuccess() && result.StatusCode() != "404") {
        Utils::LogError("IAPController: the purchase record could not be read: " + result.Message() + " : " +
                        result.StatusCode());
        co_return;
    }
    std::vector<std::string> stored;
    if (result.IsSuccess() && !result.Rows().empty())
        stored = SplitList(result.Rows().front().Text(kListColumn).value_or(""));
    stored.insert(stored.end(), purchasedProductList.begin(), purchasedProductList.end());
    purchasedProductList = std::move(stored);
    loaded = true;
}

// Adds the product to the stored record and then grants it. `granted` stays false on each early
// return, which leaves the purchase with the store.
engine::Routine IAPController::CoRecord(StorePurchase purchase, bool& granted) {
    granted = false;
    ShowBlock(true);
    // The update sends the whole list, so the stored one must be known first; otherwise earlier
    // purchases would be overwritten.
    if (!_listLoaded) {
        bool loaded = false;
        co_await CoLoadStoredList(loaded);
        if (!loaded) {
            ShowMessage("Error", "Purchase record unreadable : the purchase is kept and delivered at the next start");
            co_return;
        }
        _listLoaded = true;
    }
    LoginController* login = LoginController::instance.Get();
    if (!login) co_return;
    // Built on a copy: with "gem_1" stored and "package_2" bought, "gem_1;package_2" is sent, and
    // the member changes only once that is recorded.
    std::vector<std::string> next = purchasedProductList;
    next.push_back(purchase.productId);
    BackendParam pa;
    pa.Add(kListColumn, JoinList(next));
    auto recorded = std::make_shared<bool>(false);
    Action onRecorded = [recorded] { *recorded = true; };
    engine::Routine update = login->ReqUpdateMyData(kPurchaseTable, pa, std::move(onRecorded), {}, true, false);
    co_await std::move(update);
    if (!*recorded) co_return;
    purchasedProductList = std::move(next);
    const bool waiting = purchase.productId == _callbackProduct && _buyItemCallback;
    // A copy, so the function stays alive while it runs even if the member is cleared meanwhile.
    Action grant = waiting ? _buyItemCallback : Action{};
    if (grant) {
        grant();
        // The shop's callback returns nothing, so having run counts as granted; productGrant
        // reports its own result.
        granted = true;
    } else {
        granted = productGrant && productGrant(purchase.productId);
        if (!granted) Utils::LogError("IAPController: nothing grants " + purchase.productId);
    }
    // Noted before CoDeliver saves, so that goods and transaction id go into the same save.
    if (granted) SaveData::shopData->NotePurchaseGranted(purchase.transactionId);
}

void IAPController::ShowBlock(bool shown) {
    if (LoginController* login = LoginController::instance.Get())
        if (login->block) login->block->SetActive(shown);
}

void IAPController::ShowMessage(const std::string& title, const std::string& contents) {
    PopupController* popups = PopupController::instance.Get();
    Popup_Common* popup = popups ? popups->GetPopup<Popup_Common>(E_POPUP::Common) : nullptr;
    engine::Ref<IAPController> self(this);
    auto hide = [self] {
        if (self) self->ShowBlock(false);
    };
    if (!popup) {
        // Without a popup nobody could close the message, and the block would stay on the screen.
        hide();
        return;
    }
    popup->OpenPopup();
    popup->PopupInit(Popup_Common::eCommonPopupType::Yes, title, contents, hide);
}
