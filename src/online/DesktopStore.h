#pragma once
// The desktop stand-in for the platform's purchase service. A purchase shows the purchase sheet
// ("Prefabs/Store/PurchaseScreen") with the product's name and catalogue price; Buy pays it. A paid
// purchase is written to "store-pending.json" in the data folder before the game hears of it and
// stays there until the game confirms it, so it is delivered again at the next start.
//
// Setting (settings store) "Store_Answer", for headless runs and the driver: "approve" pays at once,
// "cancel" answers UserCancelled, "fail" PaymentDeclined, "pending" leaves the payment pending (it
// clears, and the purchase is delivered, at the next start); absent or empty: the sheet asks.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/PurchaseService.h"

class DesktopStore : public PurchaseService, public std::enable_shared_from_this<DesktopStore> {
public:
    static constexpr std::string_view kAnswerKey = "Store_Answer";
    static constexpr std::string_view kPendingFile = "store-pending.json";
    static constexpr std::string_view kScreenTemplate = "Prefabs/Store/PurchaseScreen";

    explicit DesktopStore(std::filesystem::path dataDir) : _dataDir(std::move(dataDir)) {}

    void Initialize(const std::vector<std::string>& productIds, PurchaseListener listener) override;
    const PurchaseProduct* GetProduct(const std::string& productId) const override;
    void InitiatePurchase(const std::string& productId) override;
    void ConfirmPendingPurchase(const StorePurchase& purchase) override;

    // The purchases paid and not yet confirmed, oldest first.
    std::vector<StorePurchase> PendingPurchases() const;

private:
    struct Ledger {
        long long next = 1;
        std::vector<StorePurchase> purchases;
    };
    std::optional<Ledger> ReadLedger(std::string& error) const;
    bool WriteLedger(const Ledger& ledger, std::string& error) const;
    void Pay(const std::string& productId, bool deliverNow);
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Deliver(const StorePurchase& purchase);
    void Post(std::function<void(DesktopStore&)> fn);

    std::filesystem::path _dataDir;
    PurchaseListener _listener;
    std::vector<PurchaseProduct> _products;
    bool _initialized = false;
    bool _purchasing = false;
};
