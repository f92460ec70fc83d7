// The range list: listing, saving and releasing ranges, and IRanges Release.
#include "control/editing/edit_range.h"

#include <utility>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/range_hit_test.h"

namespace vlk {

const CRangeUnit* CEditRange::GetItem(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return list_[static_cast<size_t>(index)].get();
}

const CRangeUnit* CEditRange::GetPending(int32_t index) const {
    if (index < 0 || index >= GetPendingCount()) return nullptr;
    return pending_[static_cast<size_t>(index)].get();
}

void CEditRange::Append(std::unique_ptr<CRangeUnit> unit) {
    if (unit != nullptr) list_.push_back(std::move(unit));
}

void CEditRange::AppendPending(std::unique_ptr<CRangeUnit> unit) {
    if (unit != nullptr) pending_.push_back(std::move(unit));
}

bool CEditRange::ClearPending() {
    const bool any = !pending_.empty();
    pending_.clear();
    return any;
}

bool CEditRange::MoveAllToSaved() {
    ReleaseSaved();
    const bool any = !list_.empty();
    while (MoveLastToSaved()) {
    }
    return any;
}

bool CEditRange::MoveLastToSaved() {
    if (list_.empty()) return false;
    saved_.push_back(std::move(list_.back()));
    list_.pop_back();
    return true;
}

bool CEditRange::Release(int32_t kind) {
    CEditCaret& caret = root_.GetCaret();
    if (kind == kReleaseLast) {
        static_cast<void>(MoveLastToSaved());
    } else {
        static_cast<void>(caret.CancelRange(kind == kReleasePending ? CEditCaret::kCancelPending : CEditCaret::kCancelListed, 0));
    }
    static_cast<void>(caret.RefreshCaret());
    return true;
}

int CEditRange::HitTestPoint(int32_t page, CALayoutPoint point) {
    std::vector<const CRangeUnit*> listed;
    listed.reserve(list_.size());
    for (const auto& unit : list_) listed.push_back(unit.get());
    return HitTestSelections(root_.GetCaret(), listed, page, point);
}

}  // namespace vlk
