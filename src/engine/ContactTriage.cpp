#include "engine/ContactTriage.h"

namespace engine {

void ContactTriage::Sort(const std::vector<TriageBody>& bodies, const std::vector<Pair>& candidates) {
    const std::size_t n = candidates.size();
    candidates_ = n;
    settled_.resize(n);
    meeting_.resize(n);
    unsure_.resize(n * kGroups);
    std::size_t settled = 0, meeting = 0;
    std::size_t unsure[kGroups] = {};
    // Every pair is written to each of its lists and counted only in its own: each list stays
    // shorter than the pairs seen so far, so the writes stay in bounds.
    for (const Pair& p : candidates) {
        const TriageBody& a = bodies[p.first];
        const TriageBody& b = bodies[p.second];
        const float d2 = (a.center - b.center).SqrLength();
        const float in = a.inner + b.inner, out = a.outer + b.outer;
        const bool live = a.owner != b.owner;
        const bool kept = live & a.settled & b.settled;
        const bool fresh = live & !(a.settled & b.settled);
        const bool meet = d2 <= in * in;
        const bool apart = d2 > out * out;
        const unsigned group = a.kind * kKinds + b.kind;
        settled_[settled] = p;
        settled += kept;
        meeting_[meeting] = p;
        meeting += fresh & meet;
        unsure_[group * n + unsure[group]] = p;
        unsure[group] += fresh & !meet & !apart;
    }
    settledCount_ = settled;
    meetingCount_ = meeting;
    for (unsigned g = 0; g < kGroups; ++g) unsureCount_[g] = unsure[g];
}

}  // namespace engine
