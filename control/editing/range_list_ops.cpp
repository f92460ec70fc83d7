// Operations on the range list as a whole: revival of the ranges last taken off it, the last
// listed range taken back as the caret's current range, the refresh of every range after a
// change, hiding the highlights, and the executability count behind IRanges IsExecutable.
#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"

namespace vlk {

namespace {

// xvlRangeStatusChanged of these operations: a listed range became current again; no open
// range remains after a refresh (type 2 in range selection, else 1).
constexpr int32_t kRestoredEventType = 1;
constexpr int32_t kRestoredStatus = 51;
constexpr int32_t kRangeSelectionFunctionMode = 4;
constexpr int32_t kRefreshEventType = 1;
constexpr int32_t kRefreshSelectionEventType = 2;
constexpr int32_t kRefreshNoOpenStatus = 2;

// Room in the list for `count` more ranges; false when memory ran out.
bool MakeRoom(std::vector<std::unique_ptr<CRangeUnit>>& list, size_t count) {
    try {
        list.reserve(list.size() + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

int32_t CEditRange::Revive() {
    if (!list_.empty() || saved_.empty()) return 0;
    // All or none: every range is tried before any comes back. A box range keeps no mark to
    // come back by.
    const bool all = std::all_of(saved_.rbegin(), saved_.rend(), [](const auto& unit) {
        return unit->GetRangeType() != CRangeUnit::kTypeRectangle && unit->RestoreFromMark() == 1;
    });
    if (!all || !MakeRoom(list_, saved_.size())) {
        saved_.clear();
        return 0;
    }
    std::move(saved_.rbegin(), saved_.rend(), std::back_inserter(list_));
    saved_.clear();
    root_.GetCaret().UpdateCommandStates(1);
    return 1;
}

std::unique_ptr<CRangeUnit> CEditRange::TakeLast() {
    if (list_.empty()) return nullptr;
    std::unique_ptr<CRangeUnit> unit = std::move(list_.back());
    list_.pop_back();
    return unit;
}

int32_t CEditRange::CountExecutable(bool listed) const {
    const auto& units = listed ? list_ : pending_;
    return static_cast<int32_t>(std::count_if(units.begin(), units.end(), [](const auto& unit) { return unit->IsExecutable(); }));
}

int32_t CEditRange::KeepResolvedRanges(bool& lastStays) {
    lastStays = false;
    for (size_t i = 0; i < list_.size();) {
        CRangeUnit& unit = *list_[i];
        const bool last = i + 1 == list_.size();
        if (unit.IsOpen() && unit.RestoreFromMark() == 1) {
            lastStays = last;
            ++i;
        } else {
            MoveToSaved(i);
        }
    }
    return list_.empty() ? 0 : 1;
}

void CEditRange::HideHighlights() {
    for (const auto& unit : list_) unit->HideHighlight();
}

int32_t CEditCaret::RestoreSelectRange(bool quietly) {
    if (HasOpenRange()) return 0;
    CEditRange& ranges = root_.GetRanges();
    if (ranges.GetCount() == 0) {
        static_cast<void>(CancelRange(kCancelListed, 0));
        return 0;
    }
    std::unique_ptr<CRangeUnit> unit = ranges.TakeLast();
    if (unit->RestoreFromMark() == 0) {
        UpdateCommandStates(1);
        return 0;
    }
    // The current range follows the caret: it keeps no mark of its own.
    unit->ClearMarks();
    defaultRangeType_ = unit->GetRangeType();
    currentRange_ = std::move(unit);
    static_cast<void>(RefreshCaret());
    UpdateCommandStates(1);
    if (!quietly) GetControl().FireRangeStatusChanged(kRestoredEventType, kRestoredStatus);
    return 1;
}

void CEditCaret::ModifyRanges() {
    CEditRange& ranges = root_.GetRanges();
    // The open range ended onto the list is its last entry.
    const bool ended = HasOpenRange() && EndRange(kEndKeepStates | kEndNoFinish) == 1;
    bool lastStays = false;
    const bool stayed = ranges.KeepResolvedRanges(lastStays) == 1;
    if (ended && lastStays) static_cast<void>(RestoreSelectRange(false));
    if (stayed) UpdateCommandStates(1);
    if (!HasOpenRange()) {
        CVireonControl& control = GetControl();
        control.FireRangeStatusChanged(
            control.GetFunctionMode() == kRangeSelectionFunctionMode ? kRefreshSelectionEventType : kRefreshEventType,
            kRefreshNoOpenStatus);
    }
}

void CEditCaret::HideReverseRanges() {
    root_.GetRanges().HideHighlights();
    if (currentRange_ != nullptr) currentRange_->HideHighlight();
}

}  // namespace vlk
