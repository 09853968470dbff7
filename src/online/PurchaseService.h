#pragma once
// The platform's purchase service as the game sees it: a catalogue of consumable products, purchases
// started by id, and a purchase that stays with the store as pending until the game confirms it,
// so a paid purchase the game could not record yet is delivered again at the next start. Every
// answer arrives on the main thread in a later frame, never inside the call.
#include <functional>
#include <string>
#include <vector>

struct PurchaseProduct {
    std::string id;
    std::string title;
    std::string price;     // localised decimal number, "4.99"
    std::string currency;  // ISO code, "USD"
};

struct StorePurchase {
    std::string transactionId;
    std::string productId;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

// The failure reason's name, as the store reports it ("UserCancelled").
std::string PurchaseFailureName(PurchaseFailureReason reason);

enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseListener {
    std::function<void()> onInitialized;
    std::function<void(const std::string& reason)> onInitializeFailed;
    // A paid purchase, new or delivered again. Complete consumes it; Pending keeps it with the store
    // until ConfirmPendingPurchase.
    std::function<PurchaseProcessingResult(const StorePurchase&)> processPurchase;
    std::function<void(const std::string& productId, PurchaseFailureReason reason)> onPurchaseFailed;
    // The payment has not cleared yet; the purchase arrives through processPurchase once it has.
    std::function<void(const std::string& productId)> onPurchaseDeferred;
};

class PurchaseService {
public:
    virtual ~PurchaseService() = default;

    // Registers the consumable products; answers with onInitialized (then delivers the purchases
    // still pending) or onInitializeFailed.
    virtual void Initialize(const std::vector<std::string>& productIds, PurchaseListener listener) = 0;
    // A registered product; none before initialisation or for an id the catalogue lacks.
    virtual const PurchaseProduct* GetProduct(const std::string& productId) const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // The game has recorded and granted the purchase: the store forgets it.
    virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
};
