// The frame selection snapshot (see frame_selection_snapshot.h).

#include "control/frameobjects/frame_selection_snapshot.h"

#include <algorithm>
#include <new>

#include "control/frameobjects/frame_controller.h"
#include "control/frameobjects/frame_selection.h"
#include "control/frames/doc_frame_table.h"

namespace vlk {

// The cursor goes back before copy is looked at, so Fill(false) rewinds an earlier copy for
// another walk with its ids and filled_ unchanged.
bool CFrameSelectionSnapshot::Fill(bool copy) {
    cursor_ = 0;
    if (!copy) return true;
    try {
        ids_ = owner_.GetFrameSelection().Ids();
    } catch (const std::bad_alloc&) {
        // AllOfKind and SortByStackOrder use ids_ without testing filled_, so ids from an earlier
        // fill must not be left behind here.
        ids_.clear();
        filled_ = false;
        return false;
    }
    filled_ = true;
    return true;
}

bool CFrameSelectionSnapshot::Next(int32_t& id) {
    if (!filled_ || cursor_ < 0 || cursor_ >= static_cast<int32_t>(ids_.size())) return false;
    id = ids_[static_cast<size_t>(cursor_++)];
    return true;
}

int32_t CFrameSelectionSnapshot::GetAt(int32_t index) const {
    if (!filled_ || index < 0 || index >= static_cast<int32_t>(ids_.size())) return -1;
    return ids_[static_cast<size_t>(index)];
}

int32_t CFrameSelectionSnapshot::GetCount() const {
    // An unfilled snapshot can report a positive count while Next gives false and GetAt gives -1,
    // since only the count falls back to the live selection.
    return filled_ ? static_cast<int32_t>(ids_.size()) : owner_.GetFrameSelection().GetCount();
}

bool CFrameSelectionSnapshot::AllOfKind(int32_t kind) const {
    if (ids_.empty()) return true;
    const CDocFrameTable& frames = owner_.GetFrameTable();
    // The empty case has already returned, so front() has an element to read.
    const int32_t wanted = kind == -1 ? frames.GetFrameKind(ids_.front()) : kind;
    return std::all_of(ids_.begin(), ids_.end(), [&](int32_t id) { return frames.GetFrameKind(id) == wanted; });
}

void CFrameSelectionSnapshot::SortByStackOrder(bool descending) {
    const CDocFrameTable& frames = owner_.GetFrameTable();
    // Both directions compare strictly, which the sort requires: two frames on position 5 must
    // each test as not before the other.
    std::stable_sort(ids_.begin(), ids_.end(), [&](int32_t a, int32_t b) {
        const int32_t za = frames.GetFrameZOrder(a);
        const int32_t zb = frames.GetFrameZOrder(b);
        return descending ? za > zb : za < zb;
    });
}

}  // namespace vlk
