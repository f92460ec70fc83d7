/*
 * Holds the feedback marks and passes painting, suppression and hit tests on to them in list
 * order. A mark enters through Create, which builds it and hands it to Adopt, or through Adopt
 * directly; both give back a borrowed pointer that ends with Remove or with the list. Painting and
 * hit tests reach a mark only when its window identifier equals that of the sheet.
 */
#include "control/view/feedback/tracker_list.h"

#include <algorithm>
#include <new>

#include "control/view/feedback/tracker_kinds.h"
#include "platform/base/exceptions.h"

namespace vlk {

CATrackerList::CATrackerList(CPaneManager* paneManager, std::unique_ptr<IMarkSheets> sheets)
    : paneManager_(paneManager), sheets_(std::move(sheets)) {}

CATrackerList::~CATrackerList() = default;

CATracker* CATrackerList::Create(int32_t windowId, int32_t kind) {
    try {
        std::unique_ptr<CATracker> mark = MakeTrackerOfKind(paneManager_, windowId, kind);
        return mark != nullptr ? Adopt(std::move(mark)) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

CATracker* CATrackerList::Adopt(std::unique_ptr<CATracker> mark) {
    if (mark == nullptr) return nullptr;
    try {
        // Flag and sheets are set before the mark joins the list, so one added while painting is
        // suppressed starts out suppressed too. If push_back runs out of memory, the local pointer
        // still owns the mark and deletes it.
        mark->SetSuppressed(suppressed_);
        mark->Attach(sheets_.get());
        marks_.push_back(std::move(mark));
        return marks_.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int CATrackerList::Remove(CATracker* mark) {
    if (mark == nullptr) return 0;
    // The pointer is only compared until it is found, so a stale or foreign one is never
    // dereferenced.
    const auto found = std::find_if(marks_.begin(), marks_.end(), [&](const auto& held) { return held.get() == mark; });
    if (found == marks_.end()) return 0;
    mark->Hide();
    // This destroys the mark; the caller's pointer dangles from here on.
    marks_.erase(found);
    return 1;
}

bool CATrackerList::Holds(const CATracker* mark) const {
    return std::any_of(marks_.begin(), marks_.end(), [&](const auto& held) { return held.get() == mark; });
}

CATracker* CATrackerList::FindKind(int32_t kind) const {
    if (kind == 0) return nullptr;
    for (const auto& mark : marks_) {
        if (mark->GetKind() == kind) return mark.get();
    }
    return nullptr;
}

int32_t CATrackerList::SetSuppressed(int32_t flag) {
    suppressed_ = flag;
    for (const auto& mark : marks_) mark->SetSuppressed(flag);
    return static_cast<int32_t>(marks_.size());
}

void CATrackerList::PaintAll(const DeviceContext* dc, const CTileSheet* sheet, int32_t sheetId,
                             const plat::gfx::Rect& clip) {
    for (const auto& mark : marks_) {
        // A later mark paints over an earlier one.
        if (mark->GetWindowId() == sheetId) static_cast<void>(mark->PaintOnSheet(sheet, dc, clip));
    }
}

bool CATrackerList::HitTestAt(int32_t sheetId, const CTrackPos& point, std::vector<MarkHit>& hits) const {
    bool hit = false;
    for (const auto& mark : marks_) {
        TrackHit result;
        if (mark->GetWindowId() != sheetId || mark->HitTest(point, result) == 0) continue;
        // Hits are appended without clearing the vector, so the return value speaks for this call
        // only.
        hits.push_back({result, mark.get()});
        hit = true;
    }
    return hit;
}

MarkHit CATrackerList::HandleHitAt(int32_t sheetId, const CTrackPos& point) const {
    std::vector<MarkHit> hits;
    const MarkHit* best = HitTestAt(sheetId, point, hits) ? BestMarkHit(hits) : nullptr;
    // The best hit points into the local vector, so it is returned by value.
    return best != nullptr && best->code == kHitHandle ? *best : MarkHit{};
}

const MarkHit* BestMarkHit(const std::vector<MarkHit>& hits) {
    const MarkHit* block = nullptr;
    for (const MarkHit& hit : hits) {
        // The first handle wins at once, while a block waits for the end of the loop: block A,
        // block B, handle C gives C, and without C gives A.
        if (hit.code == kHitHandle) return &hit;
        if (hit.code == kHitBlock && block == nullptr) block = &hit;
    }
    return block;
}

}  // namespace vlk
