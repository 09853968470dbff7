/*
 * Gives each purchase failure reason its name as text, spelled like the enumerator.
 */
#include "online/PurchaseService.h"

std::string PurchaseFailureName(PurchaseFailureReason reason) {
    // There is no default case, so compilers that check switches can point out a reason added
    // without a name.
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Reached only by a value outside the cases above, such as a number cast to the enum.
    return "Unknown";
}
