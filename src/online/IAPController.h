#pragma once
// In-app purchases: registers the products with the purchase service, starts purchases, formats
// their prices and reports failures. A paid purchase is first added to the player's purchase record
// (table "purchase_products", column "list": every product bought, "gem_1;package_1"), then granted
// and the records saved, and only then confirmed with the store. Until that confirmation the store
// keeps it pending, so a purchase whose record could not be written is delivered again at the next
// start and granted then, once. The purchase's transaction id is saved with its goods, so one
// delivered again after they were saved (the confirmation lost) is only confirmed.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "online/PlatformSignIn.h"
#include "online/PurchaseService.h"

class IAPController : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* kPurchaseTable = "purchase_products";
    static constexpr const char* kListColumn = "list";

    static inline engine::Ref<IAPController> instance;
    static inline const std::vector<std::string> sProductID = {"product_0", "gem_1", "gem_2", "package_1", "package_2"};
    // The purchase service of the run; empty: the desktop store on the data folder.
    static inline std::function<std::shared_ptr<PurchaseService>()> serviceFactory;
    // Grants the goods of a product delivered without a waiting shop (a purchase of an earlier run);
    // set by the shop.
    static inline std::function<bool(const std::string& productId)> productGrant;

    // The service once it is initialised; none before or after a failed initialisation.
    std::shared_ptr<PurchaseService> storeController;
    // Every product in the purchase record: the stored list, then this run's purchases.
    std::vector<std::string> purchasedProductList;

    // The platform sign-in of the run; empty: the desktop stand-in on the credential store.
    static inline std::function<std::shared_ptr<PlatformSignIn>()> signInFactory;

    void InitStore();

    // The platform's sign-in of its local user, run to its end; then LoginSuccess and GetToken
    // tell how it went.
    engine::Routine CoCheckGoogleInit();
    bool LoginSuccess() const { return _signIn && _signIn->IsAuthenticated(); }
    std::string GetToken() const { return LoginSuccess() ? _signIn->IdToken() : std::string(); }
    // Starts the purchase; `buyItemCallback` grants its goods once it is paid and recorded. Without
    // a store, or while another purchase is on its way, nothing happens.
    void BuyItem(const std::string& _produceId, Action buyItemCallback);
    const PurchaseProduct* GetProduct(const std::string& _productId) const;
    // "4.99 USD"; empty for a product the store does not have.
    std::string GetProductPrice(const std::string& _productId) const;
    // A purchase is being paid or recorded.
    bool IsPurchasing() const { return _purchasing || !_deliveries.empty(); }

    // The purchase service's listener.
    void OnInitialized(std::shared_ptr<PurchaseService> service);
    void OnInitializeFailed(const std::string& error);
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase);
    void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason);
    void OnPurchaseDeferred(const std::string& productId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CoDeliver();
    // Ends the shop's wait when `purchase` is the one it started.
    void FinishCallbackOf(const StorePurchase& purchase);
    std::shared_ptr<PlatformSignIn> _signIn;
    engine::Routine CoLoadStoredList(bool& loaded);
    engine::Routine CoRecord(StorePurchase purchase, bool& granted);
    void ShowBlock(bool shown);
    void ShowMessage(const std::string& title, const std::string& contents);

    std::shared_ptr<PurchaseService> _service;
    std::deque<StorePurchase> _deliveries;
    std::string _callbackProduct;
    Action _buyItemCallback;
    bool _purchasing = false;
    bool _listLoaded = false;
    engine::RoutineId _coDeliver;
};
