// The range list: admitting (with merging and marking), listing, saving and releasing ranges,
// following edits, and IRanges Release.
#include "control/editing/edit_range.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_public.h"
#include "control/editing/layout_key_cache.h"
#include "control/editing/para_cursor.h"
#include "control/editing/range_end_lines.h"
#include "control/editing/range_hit_test.h"
#include "control/textstore/text_range_table.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Control function mode 4 lists only open ranges.
constexpr int32_t kOpenOnlyFunctionMode = 4;
// xvlRangeStatusChanged after the ranges followed an edit: type 2 in range selection, else 1.
constexpr int32_t kRangeEventType = 1;
constexpr int32_t kRangeSelectionEventType = 2;
constexpr int32_t kRangesUpdatedStatus = 2;

// Appends, or releases the unit when the list cannot grow.
bool AppendTo(std::vector<std::unique_ptr<CRangeUnit>>& list, std::unique_ptr<CRangeUnit> unit) {
    try {
        list.push_back(std::move(unit));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const plat::CMemoryException&) {
        return false;
    }
}

// An open unit whose ends still stand where its mark says: the last update left it current and
// it needs no re-deriving.
bool FollowsItsMark(const CRangeUnit& unit) {
    TextRange span;
    return unit.IsOpen() && unit.MarkedSpan(span) && span.storeId == unit.GetStartPos().TextId &&
           span.start == unit.GetStartPos().CharIndex && span.end == unit.GetEndPos().CharIndex;
}

}  // namespace

const CRangeUnit* CEditRange::GetItem(int32_t index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return list_[static_cast<size_t>(index)].get();
}

CRangeUnit* CEditRange::GetItem(int32_t index, bool validate) {
    if (index < 0 || index >= GetCount()) return nullptr;
    CRangeUnit* unit = list_[static_cast<size_t>(index)].get();
    if (!validate || (updateState_ == 0 && FollowsItsMark(*unit))) return unit;
    // The end of a hold of 1 or 2 re-derives every range with its highlight: until then the
    // ends alone are needed.
    const bool updateToCome = updateState_ == kUpdatesHeld || updateState_ == kUpdatesLumped;
    return (updateToCome ? unit->RestoreEndsFromMark() : unit->RestoreFromMark()) == 0 ? nullptr : unit;
}

const CRangeUnit* CEditRange::GetPending(int32_t index) const {
    if (index < 0 || index >= GetPendingCount()) return nullptr;
    return pending_[static_cast<size_t>(index)].get();
}

bool CEditRange::IsNotListed(const CRangeUnit* unit) const {
    return std::none_of(list_.rbegin(), list_.rend(), [unit](const auto& held) { return held.get() == unit; });
}

bool CEditRange::Append(std::unique_ptr<CRangeUnit> unit) {
    return unit != nullptr && AppendTo(list_, std::move(unit));
}

bool CEditRange::AppendPending(std::unique_ptr<CRangeUnit> unit) {
    return unit != nullptr && AppendTo(pending_, std::move(unit));
}

int32_t CEditRange::AddRange(std::unique_ptr<CRangeUnit> unit) {
    if (unit == nullptr || !IsNotListed(unit.get())) return 0;
    if (root_.GetControl().GetFunctionMode() == kOpenOnlyFunctionMode && !unit->IsOpen()) return 0;
    if (unit->MergeAndMark() == 0) return 0;
    if (!Append(std::move(unit))) return 0;
    root_.GetCaret().SetRangeMode(0);
    return 1;
}

bool CEditRange::AreOrderedAndClear(const std::vector<std::unique_ptr<CRangeUnit>>& units) const {
    const CRangeUnit* previous = nullptr;
    int direction = 0;
    int32_t coveredStart = 0;
    int32_t coveredEnd = 0;
    for (const std::unique_ptr<CRangeUnit>& unit : units) {
        if (unit == nullptr) continue;
        const int32_t start = unit->GetStartPos().CharIndex;
        const int32_t end = unit->GetEndPos().CharIndex;
        if (!unit->IsOpen() || unit->GetRangeType() == CRangeUnit::kTypeRectangle || end <= start) return false;
        if (previous == nullptr) {
            coveredStart = start;
            coveredEnd = end;
        } else {
            if (unit->GetStartPos().TextId != previous->GetStartPos().TextId) return false;
            // Forward each starts at or behind the end of the one before, backward each ends at
            // or before its start; ranges that only touch stay apart.
            const int step = start >= previous->GetEndPos().CharIndex ? 1 : end <= previous->GetStartPos().CharIndex ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction)) return false;
            direction = step;
            coveredStart = std::min(coveredStart, start);
            coveredEnd = std::max(coveredEnd, end);
        }
        previous = unit.get();
    }
    if (previous == nullptr) return true;
    const uint16_t textId = previous->GetStartPos().TextId;
    return std::none_of(list_.begin(), list_.end(), [&](const auto& listed) {
        TextRange span;
        return listed->GetRangeType() != CRangeUnit::kTypeRectangle && listed->MarkedSpan(span) &&
               span.start < span.end && span.storeId == textId && span.start < coveredEnd && coveredStart < span.end;
    });
}

int32_t CEditRange::AddOrderedRanges(std::vector<std::unique_ptr<CRangeUnit>> units, int32_t& lastListed) {
    lastListed = -1;
    // Checked units are all open, so control function mode 4 admits them too.
    const bool checked = AreOrderedAndClear(units);
    int32_t count = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        std::unique_ptr<CRangeUnit>& unit = units[i];
        if (unit == nullptr) continue;
        if (checked) unit->MarkUnmerged();
        const bool listed = checked ? Append(std::move(unit)) : AddRange(std::move(unit)) == 1;
        if (!listed) continue;
        ++count;
        lastListed = static_cast<int32_t>(i);
    }
    if (count > 0) root_.GetCaret().SetRangeMode(0);
    return count;
}

bool CEditRange::TakeOverlapping(uint16_t textId, int32_t& start, int32_t& end) {
    bool taken = false;
    for (size_t i = 0; i < list_.size();) {
        const CRangeUnit& listed = *list_[i];
        // Only a range whose mark is still held, over its span as the edits left it.
        TextRange span;
        const bool overlaps = listed.GetRangeType() != CRangeUnit::kTypeRectangle && listed.MarkedSpan(span) &&
                              span.start < span.end && span.storeId == textId && span.start < end && start < span.end;
        if (!overlaps) {
            ++i;
            continue;
        }
        // Ranges that only touch stay two.
        start = std::min(start, span.start);
        end = std::max(end, span.end);
        taken = true;
        MoveToSaved(i);
    }
    return taken;
}

void CEditRange::MoveToSaved(size_t index) {
    std::unique_ptr<CRangeUnit> unit = std::move(list_[index]);
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
    unit->DropHighlight();
    // The saved list keeps it, with its mark, for revival; when it cannot grow the range is let go.
    static_cast<void>(AppendTo(saved_, std::move(unit)));
}

int CEditRange::UpdateAfterEdit(const CRangeUnit* edited) {
    if (updateState_ != 0) return 1;
    if (UpdateFromMarks(edited) == 0) return 0;
    CEditCaret& caret = root_.GetCaret();
    caret.UpdateCommandStates(1);
    CVireonControl& control = root_.GetControl();
    control.FireRangeStatusChanged(control.GetFunctionMode() == kOpenOnlyFunctionMode ? kRangeSelectionEventType : kRangeEventType,
                                   kRangesUpdatedStatus);
    return 1;
}

int CEditRange::UpdateFromMarks(const CRangeUnit* edited) {
    if (list_.empty()) return 1;
    // After a single edit a range whose mark only moved along with it is shifted; after held
    // edits, or while they are held, every range is re-derived.
    const bool followShift = updateState_ == 0 && !endingHold_;
    // The ranges ask for the boxes and pages of their end lines over and over: the key cache
    // answers them for the walk (a line laid out again is never answered from it).
    CLayoutKeyCache& boxes = root_.GetLayoutState().GetKeyCache();
    static_cast<void>(boxes.Begin());
    int updated = 1;
    try {
        // Neighbouring ranges share their end lines: one reader reads each line once.
        CParaCursor cursor(root_.GetLayoutState());
        CRangeEndLines lines(cursor);
        for (size_t i = 0; i < list_.size();) {
            CRangeUnit& unit = *list_[i];
            const bool restored = unit.RestoreFromMark(followShift, &lines) == 1;
            if ((!restored && (edited == nullptr || edited == &unit)) || (restored && unit.IsHiddenAfterEdit(lines))) {
                MoveToSaved(i);
                continue;
            }
            if (restored) unit.SetEnabledUnits(0xFFFF);
            ++i;
        }
    } catch (const std::bad_alloc&) {
        updated = 0;
    } catch (const plat::CMemoryException&) {
        updated = 0;
    }
    boxes.End();
    return updated;
}

int32_t CEditRange::AddSpan(uint16_t textId, int32_t start, int32_t end, int32_t type) {
    if (type < 0 || type > CRangeUnit::kLastType || type == CRangeUnit::kTypeRectangle || start < 0 || end <= start) {
        return 0;
    }
    std::unique_ptr<CRangeUnit> unit = CRangeUnit::Make(root_);
    if (unit == nullptr || unit->BeginSpan(type, textId, start, end) == 0 || unit->Finish(false) == 0) return 0;
    return AddRange(std::move(unit));
}

void CEditRange::PutUpdateState(int16_t value) {
    if (value == kUpdatesHeld || value == kUpdatesLumped || value == kUpdatesHeldQuietly) {
        updateState_ = value;
        return;
    }
    if (value != 0) return;
    const int16_t held = updateState_;
    if (held != kUpdatesHeld && held != kUpdatesLumped && held != kUpdatesHeldQuietly) return;
    updateState_ = 0;
    if (held == kUpdatesHeldQuietly) {
        // A hold that began as 1 or 2 may have left highlights to its end.
        for (const std::unique_ptr<CRangeUnit>& unit : list_) unit->RefreshOwedHighlight();
        return;
    }
    endingHold_ = true;
    static_cast<void>(UpdateAfterEdit(nullptr));
    endingHold_ = false;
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
    MoveToSaved(list_.size() - 1);
    return true;
}

bool CEditRange::Release(int32_t kind) {
    CEditCaret& caret = root_.GetCaret();
    if (kind == kReleasePendingOnly) {
        static_cast<void>(ClearPending());
    } else {
        static_cast<void>(caret.CancelRange(kind == kReleasePending ? CEditCaret::kCancelPending : CEditCaret::kCancelListed, 0));
    }
    static_cast<void>(caret.RefreshCaret());
    return true;
}

bool CEditRange::ReleaseUnit(const CRangeUnit* unit) {
    const auto found = std::find_if(list_.begin(), list_.end(), [unit](const auto& listed) { return listed.get() == unit; });
    if (found == list_.end()) return false;
    std::unique_ptr<CRangeUnit> released = std::move(*found);
    list_.erase(found);
    released->DropHighlight();
    return true;
}

int CEditRange::HitTestPoint(int32_t page, CALayoutPoint point) {
    std::vector<const CRangeUnit*> listed;
    listed.reserve(list_.size());
    for (const auto& unit : list_) listed.push_back(unit.get());
    return HitTestSelections(root_.GetCaret(), listed, page, point);
}

}  // namespace vlk
