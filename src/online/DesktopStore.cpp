/*
 * Sells products on the desktop and keeps what was paid in a JSON ledger on disk until the game
 * confirms it. InitiatePurchase takes its answer from a setting or from the purchase sheet and
 * ends in Pay or Fail; Pay writes the ledger and then hands the purchase to Deliver. The ledger is
 * read afresh for each operation and no copy stays in memory, so the file alone decides what is
 * pending. Answers reach the listener through Post, and Initialize has to succeed before anything
 * can be bought.
 */
#include "online/DesktopStore.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <nlohmann/json.hpp>

#include "core/UtilsLog.h"
#include "engine/AtomicFile.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/SettingsStore.h"
#include "online/ProductCatalogue.h"
#include "online/PurchaseScreen.h"

namespace Utils = CustomUtils::Utils;

namespace {

// The records remember granted transaction ids, so an id may never come round again: not on a new
// ledger (a removed file, another machine of the same account). Not the game's seeded random.
std::string UniqueSuffix() {
    std::random_device device;
    // Two 32-bit draws fill one 64-bit number, the first in the high half and the second in the
    // low half.
    const std::uint64_t bits = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    // Sixteen hex digits and the terminator; %016llx pads with zeros, so 255 would give
    // "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

}  // namespace

// The queued job holds only a weak pointer, so it is dropped when the store is gone by the time it
// runs. This needs the store to be owned by a shared_ptr: otherwise weak_from_this() is empty and
// no answer would arrive.
void DesktopStore::Post(std::function<void(DesktopStore&)> fn) {
    engine::Engine::Current().Dispatch().Post([weak = weak_from_this(), fn = std::move(fn)] {
        if (auto self = weak.lock()) fn(*self);
    });
}

void DesktopStore::Initialize(const std::vector<std::string>& productIds, PurchaseListener listener) {
    _listener = std::move(listener);
    std::string error;
    std::optional<std::vector<PurchaseProduct>> catalogue = ProductCatalogue::Load(_dataDir, error);
    // The ledger is read only once the catalogue has loaded, so `error` tells of the first
    // failure. An unreadable ledger stops the start as well, since its paid purchases could not be
    // delivered.
    std::optional<Ledger> ledger = catalogue ? ReadLedger(error) : std::nullopt;
    if (!catalogue || !ledger) {
        Post([error](DesktopStore& self) {
            if (self._listener.onInitializeFailed) self._listener.onInitializeFailed("AppNotKnown (" + error + ")");
        });
        return;
    }
    _products.clear();
    for (const std::string& id : productIds) {
        auto p = std::find_if(catalogue->begin(), catalogue->end(), [&id](const PurchaseProduct& c) { return c.id == id; });
        if (p != catalogue->end())
            _products.push_back(*p);
        else
            Utils::LogError("DesktopStore: product " + id + " is not in the catalogue; it cannot be bought");
    }
    _initialized = true;
    // The listener hears onInitialized first, so it can have its store ready before purchases of
    // earlier runs arrive. The loop walks a copy of the list; a confirmation made during a
    // delivery rewrites the file without disturbing it.
    Post([pending = ledger->purchases](DesktopStore& self) {
        if (self._listener.onInitialized) self._listener.onInitialized();
        for (const StorePurchase& p : pending) self.Deliver(p);
    });
}

// The pointer leads into _products and is good only until Initialize fills that list again.
const PurchaseProduct* DesktopStore::GetProduct(const std::string& productId) const {
    auto p = std::find_if(_products.begin(), _products.end(), [&](const PurchaseProduct& c) { return c.id == productId; });
    return p == _products.end() ? nullptr : &*p;
}

void DesktopStore::InitiatePurchase(const std::string& productId) {
    const PurchaseProduct* product = GetProduct(productId);
    // Tested before the product: without initialisation the product list is empty, and each id
    // would be reported as ProductUnavailable instead.
    if (!_initialized) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    if (!product) return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    if (_purchasing) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    engine::Engine& eng = engine::Engine::Current();
    const std::string answer = eng.Settings().GetString(kAnswerKey, "");
    if (answer == "approve") return Pay(productId, true);
    if (answer == "pending") return Pay(productId, false);
    if (answer == "cancel") return Fail(productId, PurchaseFailureReason::UserCancelled);
    if (answer == "fail") return Fail(productId, PurchaseFailureReason::PaymentDeclined);
    if (!answer.empty()) Utils::LogError("DesktopStore: Store_Answer \"" + answer + "\" is not approve, cancel, fail or pending; asking");

    engine::SceneObject* root = eng.Res().Instantiate(kScreenTemplate, nullptr);
    PurchaseScreen* screen = root ? root->GetComponentInChildren<PurchaseScreen>(true) : nullptr;
    if (!screen) {
        // An instance without a PurchaseScreen could never answer, so it is removed before the
        // purchase fails.
        if (root) root->Destroy();
        return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    }
    // Here only the sheet's answer clears _purchasing. A sheet lost without answering would leave
    // later purchases refused with ExistingPurchasePending, hence the mark.
    eng.MarkSurvive(*root);
    _purchasing = true;
    screen->Show(product->title, product->price + " " + product->currency,
                 [weak = weak_from_this(), productId](bool bought) {
                     auto self = weak.lock();
                     if (!self) return;
                     self->_purchasing = false;
                     if (bought)
                         self->Pay(productId, true);
                     else
                         self->Fail(productId, PurchaseFailureReason::UserCancelled);
                 });
}

// Records a payment and, with deliverNow, delivers it. Without it the entry is written all the
// same, and the next Initialize finds and delivers it.
void DesktopStore::Pay(const std::string& productId, bool deliverNow) {
    std::string error;
    std::optional<Ledger> ledger = ReadLedger(error);
    if (!ledger) {
        Utils::LogError("DesktopStore: " + error);
        return Fail(productId, PurchaseFailureReason::Unknown);
    }
    // With next at 3 the id is "desktop-3-" and sixteen hex digits, and the ledger is written back
    // with next at 4.
    StorePurchase purchase{"desktop-" + std::to_string(ledger->next) + "-" + UniqueSuffix(), productId};
    ++ledger->next;
    ledger->purchases.push_back(purchase);
    // The payment is kept before anyone hears of it: from here on it can only be delivered.
    if (!WriteLedger(*ledger, error)) {
        Utils::LogError("DesktopStore: " + error);
        return Fail(productId, PurchaseFailureReason::Unknown);
    }
    if (!deliverNow) {
        Post([productId](DesktopStore& self) {
            if (self._listener.onPurchaseDeferred) self._listener.onPurchaseDeferred(productId);
        });
        return;
    }
    Post([purchase](DesktopStore& self) { self.Deliver(purchase); });
}

void DesktopStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    Post([productId, reason](DesktopStore& self) {
        if (self._listener.onPurchaseFailed) self._listener.onPurchaseFailed(productId, reason);
    });
}

void DesktopStore::Deliver(const StorePurchase& purchase) {
    // Without a handler the purchase simply stays in the ledger. So it does when the handler
    // answers anything but Complete, until ConfirmPendingPurchase is called for it.
    if (!_listener.processPurchase) return;
    if (_listener.processPurchase(purchase) == PurchaseProcessingResult::Complete) ConfirmPendingPurchase(purchase);
}

void DesktopStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    std::string error;
    std::optional<Ledger> ledger = ReadLedger(error);
    if (!ledger) return Utils::LogError("DesktopStore: " + error);
    // Matched by transaction and not by product, because the same product may be pending twice.
    // Confirming an id that is already gone removes nothing. If the write fails, the old entry
    // remains and is delivered again at the next start.
    std::erase_if(ledger->purchases, [&](const StorePurchase& p) { return p.transactionId == purchase.transactionId; });
    if (!WriteLedger(*ledger, error)) Utils::LogError("DesktopStore: " + error);
}

std::vector<StorePurchase> DesktopStore::PendingPurchases() const {
    std::string error;
    std::optional<Ledger> ledger = ReadLedger(error);
    return ledger ? ledger->purchases : std::vector<StorePurchase>{};
}

// Gives an empty ledger when there is no file yet, and nullopt with `error` set when the file
// cannot be read or understood. Callers must not write after nullopt.
std::optional<DesktopStore::Ledger> DesktopStore::ReadLedger(std::string& error) const {
    const std::filesystem::path file = _dataDir / kPendingFile;
    std::optional<std::string> text = engine::AtomicFile::Read(file, false, error);
    if (!text) {
        if (!error.empty()) return std::nullopt;
        return Ledger{};
    }
    // With exceptions off, broken JSON yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    Ledger ledger;
    // Each contains() must come before its lookup: operator[] on a const object requires the key
    // to exist.
    bool ok = doc.is_object() && doc.contains("next") && doc["next"].is_number_integer() && doc.contains("purchases") &&
              doc["purchases"].is_array();
    if (ok) {
        ledger.next = doc["next"].get<long long>();
        for (const nlohmann::json& p : doc["purchases"]) {
            if (!p.is_object() || !p.contains("transactionId") || !p["transactionId"].is_string() ||
                !p.contains("productId") || !p["productId"].is_string()) {
                // One malformed entry rejects the whole file; skipping it would drop a paid
                // purchase at the next write.
                ok = false;
                break;
            }
            ledger.purchases.push_back({p["transactionId"].get<std::string>(), p["productId"].get<std::string>()});
        }
    }
    if (!ok) {
        // Paid purchases live in this file: never overwrite it, say where it is.
        error = file.string() + " is not a list of pending purchases; fix or remove it to buy again";
        return std::nullopt;
    }
    return ledger;
}

// Writes the whole ledger, counter included, with access for the file's owner only (0600).
bool DesktopStore::WriteLedger(const Ledger& ledger, std::string& error) const {
    nlohmann::json doc{{"next", ledger.next}, {"purchases", nlohmann::json::array()}};
    for (const StorePurchase& p : ledger.purchases)
        doc["purchases"].push_back({{"transactionId", p.transactionId}, {"productId", p.productId}});
    return engine::AtomicFile::Write(_dataDir / kPendingFile, doc.dump(1), 0600, error);
}
