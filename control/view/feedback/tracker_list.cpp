#include "control/view/feedback/tracker_list.h"

#include <algorithm>
#include <new>

#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kFirstKind = 1;
constexpr int32_t kLastKind = 9;

}  // namespace

CATracker::CATracker(CPaneManager* paneManager, int32_t windowId, int32_t kind)
    : paneManager_(paneManager), windowId_(windowId), kind_(kind) {}

// The kinds' primitives come later: showing and hiding only keep the state for now.
void CATracker::Show(const CTileSheet* /*sheet*/) { shown_ = 1; }

void CATracker::Hide(const CTileSheet* /*sheet*/) { shown_ = 0; }

int32_t CATracker::PaintOnSheet(const CTileSheet* /*sheet*/, const DeviceContext* /*dc*/,
                                const plat::gfx::Rect& /*clip*/) {
    return 0;
}

CATracker* CATrackerList::Create(int32_t windowId, int32_t kind) {
    if (kind < kFirstKind || kind > kLastKind) return nullptr;
    try {
        return Adopt(std::make_unique<CATracker>(paneManager_, windowId, kind));
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

CATracker* CATrackerList::Adopt(std::unique_ptr<CATracker> mark) {
    if (mark == nullptr) return nullptr;
    try {
        mark->SetSuppressed(suppressed_);
        marks_.push_back(std::move(mark));
        return marks_.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int CATrackerList::Remove(CATracker* mark) {
    if (mark == nullptr) return 0;
    const auto found = std::find_if(marks_.begin(), marks_.end(), [&](const auto& held) { return held.get() == mark; });
    if (found == marks_.end()) return 0;
    marks_.erase(found);
    return 1;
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
        if (mark->GetWindowId() == sheetId) static_cast<void>(mark->PaintOnSheet(sheet, dc, clip));
    }
}

}  // namespace vlk
