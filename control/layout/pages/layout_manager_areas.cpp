// The layout manager's area layouts: made on demand, kept in one list and deleted with it.

#include <algorithm>
#include <new>

#include "control/layout/pages/layout_manager.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Line-table kinds of the areas.
constexpr int32_t kMainTableKind = 0;
constexpr int32_t kHeaderTableKind = 2;  // header or footer area 0
constexpr int32_t kDecorationTableKind = 1;  // header and footer areas 1 to 8

}  // namespace

// The list owns the new area and the caller gets a borrowed pointer. Each call adds another area,
// so the getters below keep the pointer to avoid making a second one.
CAAreaLayout* CALayoutManager::CreateAreaLayout(int32_t kind) {
    // Running out of memory, here or while the list grows, gives null just as a failed Create
    // does.
    try {
        std::unique_ptr<CAAreaLayout> area = CAAreaLayout::Create(owner_, *this, kind);
        if (area == nullptr) return nullptr;
        areaLayouts_.push_back(std::move(area));
        return areaLayouts_.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const plat::CMemoryException&) {
        return nullptr;
    }
}

CAAreaLayout* CALayoutManager::GetHeaderFooterArea(int32_t n) {
    if (n < 0 || n >= kHeaderFooterAreas) return nullptr;
    // A reference to the slot, so the assignment below fills the array; after a failure it stays
    // null and the next call tries again.
    CAAreaLayout*& area = headerFooterAreas_[static_cast<size_t>(n)];
    if (area == nullptr) area = CreateAreaLayout(n == 0 ? kHeaderTableKind : kDecorationTableKind);
    return area;
}

CAAreaLayout* CALayoutManager::GetFootnoteArea() {
    // Same table kind as the main area but a separate object: EnsureLineLaidOutInPass tells the
    // two apart by address.
    if (footnoteArea_ == nullptr) footnoteArea_ = CreateAreaLayout(kMainTableKind);
    return footnoteArea_;
}

CAAreaLayout* CALayoutManager::GetOrCreateMainArea() {
    if (mainArea_ == nullptr) mainArea_ = CreateAreaLayout(kMainTableKind);
    return mainArea_;
}

void CALayoutManager::AddFrameArea(CAAreaLayout* area) {
    if (area != nullptr && IsFrameArea(area) == 0) frameAreas_.push_back(area);
}

// Compares addresses only; a 1 sends EnsureLineLaidOutInPass to EnsureFrameLine.
int CALayoutManager::IsFrameArea(const CAAreaLayout* area) const {
    return std::find(frameAreas_.begin(), frameAreas_.end(), area) != frameAreas_.end() ? 1 : 0;
}

}  // namespace vlk
