/*
 * Hands out subscription ids from one atomic counter, starting at 1 because 0 marks an empty id.
 */
#include "player/SubjectEvent.h"

namespace subject_detail {

SubscriptionId NextSubscriptionId() {
    static std::atomic<std::uint64_t> next{1};
    return SubscriptionId{next.fetch_add(1, std::memory_order_relaxed)};
}

}  // namespace subject_detail
