// The tracked ranges of the proofreading objects (see pelmo_tracked_ranges.h).

#include "control/automation/proofread/pelmo_tracked_ranges.h"

#include <algorithm>
#include <new>

namespace vlk {

namespace {

// Keeps text spans in step with edits: registrations form one list, and an edit notification walks
// it, changing in place the spans whose textId is the edited store's. A registration and the list
// point at each other, so whichever goes first clears the other's link. Spans are half-open; an
// end of -1 marks a collapsed span, whose start may still follow edits, and a start of -1 one
// whose text was emptied.
constexpr int32_t kCollapsed = -1;

bool HasContent(const CPelmoTextRange& range) { return range.end != kCollapsed && range.start < range.end; }

}  // namespace

// Keeps the address of range, not a copy, so the span must stay in place while registered. The
// members are set after push_back, so a failed allocation leaves this object unregistered.
bool CPelmoRangeRegistration::Register(CPelmoTrackedRanges* ranges, CPelmoTextRange& range) {
    if (ranges_ != nullptr) return ranges_ == ranges && range_ == &range;
    if (ranges == nullptr) return false;
    try {
        ranges->registrations_.push_back(this);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ranges_ = ranges;
    range_ = &range;
    return true;
}

void CPelmoRangeRegistration::Release() {
    if (ranges_ == nullptr) return;
    std::vector<CPelmoRangeRegistration*>& held = ranges_->registrations_;
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
    ranges_ = nullptr;
    range_ = nullptr;
}

// Clearing the links makes a later Release of a surviving registration return early instead of
// reaching into the destroyed list.
CPelmoTrackedRanges::~CPelmoTrackedRanges() {
    for (CPelmoRangeRegistration* registration : registrations_) {
        registration->ranges_ = nullptr;
        registration->range_ = nullptr;
    }
}

template <class Adjust>
void CPelmoTrackedRanges::ForEachOfText(uint16_t storeId, Adjust adjust) {
    // adjust must not register or release spans, as that would change the vector under this loop.
    for (CPelmoRangeRegistration* registration : registrations_) {
        if (registration->range_->textId == storeId) adjust(*registration->range_);
    }
}

// With 3 units inserted at 5, a span 5 to 9 becomes 5 to 12, or 8 to 12 with bit 0.
void CPelmoTrackedRanges::OnInsert(uint16_t storeId, int32_t pos, int32_t n, uint32_t behaviour) {
    const bool atStartMoves = (behaviour & 1u) != 0;
    const bool atEndMoves = (behaviour & 2u) != 0;
    ForEachOfText(storeId, [&](CPelmoTextRange& range) {
        if (range.start < 0) return;  // a span whose text went
        if (range.end != kCollapsed && (pos < range.end || (atEndMoves && pos == range.end))) range.end += n;
        if (pos < range.start || (atStartMoves && pos == range.start)) range.start += n;
        // An empty span whose start alone moved stays empty at its new start.
        if (range.end != kCollapsed && range.end < range.start) range.end = range.start;
    });
}

void CPelmoTrackedRanges::OnDelete(uint16_t storeId, int32_t pos, int32_t n) {
    const int32_t cutEnd = pos + n;
    const auto follow = [pos, n, cutEnd](int32_t& boundary) {
        if (boundary > pos) boundary = boundary <= cutEnd ? pos : boundary - n;
    };
    ForEachOfText(storeId, [&](CPelmoTextRange& range) {
        if (range.start < 0) return;
        // Deleting 5 units at 8 collapses a span 9 to 12 at 8, but turns 10 to 20 into 8 to 15. An
        // already empty span fails HasContent and keeps its end.
        if (HasContent(range) && range.start >= pos && range.end <= cutEnd) {
            range.start = pos;
            range.end = kCollapsed;
            return;
        }
        follow(range.start);
        if (range.end != kCollapsed) follow(range.end);
    });
}

void CPelmoTrackedRanges::OnReplace(uint16_t storeId, int32_t pos, int32_t nOld, int32_t nNew) {
    const int32_t oldEnd = pos + nOld;
    const auto follow = [pos, oldEnd, nOld, nNew](int32_t& boundary) {
        if (boundary >= oldEnd) {
            boundary += nNew - nOld;
        } else if (boundary > pos) {
            boundary = pos;
        }
    };
    ForEachOfText(storeId, [&](CPelmoTextRange& range) {
        if (range.start < 0) return;
        // Read before the boundaries move, since afterwards a span that lost its text looks like
        // one that was empty before. Replacing 4 to 10 by 3 units turns a span 4 to 10 into 4 to
        // 7, but collapses 5 to 8, whose boundaries both go to 4.
        const bool hadContent = HasContent(range);
        follow(range.start);
        if (range.end == kCollapsed) return;
        follow(range.end);
        if (hadContent && range.start >= range.end) range.end = kCollapsed;
    });
}

void CPelmoTrackedRanges::OnAppend(uint16_t oldStoreId, uint16_t newStoreId, int32_t offset) {
    ForEachOfText(oldStoreId, [&](CPelmoTextRange& range) {
        range.textId = newStoreId;
        // A collapsed span still has a position to shift; an emptied one changes its textId alone.
        if (range.start >= 0) range.start += offset;
        if (range.end != kCollapsed) range.end += offset;
    });
}

void CPelmoTrackedRanges::ResetStore(uint16_t storeId) {
    ForEachOfText(storeId, [](CPelmoTextRange& range) {
        range.start = kCollapsed;
        range.end = kCollapsed;
    });
}

}  // namespace vlk
