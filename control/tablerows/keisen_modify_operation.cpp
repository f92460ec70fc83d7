// The line and column modification gesture: start, track and end with the column limits, the
// points handed to the drawer, and the caret settings it asks for.

#include "control/tablerows/keisen_modify_operation.h"

#include <algorithm>
#include <new>

#include "control/core/shell/control_events.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/tablerows/keisen_grid_steps.h"
#include "control/tablerows/keisen_operator.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// The exec mode that widens columns; 2 narrows them.
constexpr int32_t kModifyExecMode = 3;
constexpr int32_t kCaretPlacement = 2;
constexpr int32_t kNarrowExecMode = 2;

}  // namespace

using keisen_operation_kind::kColumnModify;
using keisen_operation_kind::kLineModify;
using keisen_operation_state::kIdle;

// InitBase has to come first: it stores the control that StoreOperation and StoreExecMode use.
void CKeisenModifyOperation::InitModify(CVireonControl& control) {
    InitBase(control);
    columnOperation_ = 0;
    StoreOperation(kLineModify);
    StoreExecMode(kModifyExecMode);
}

void CKeisenModifyOperation::SetExecMode(int32_t mode) {
    if (mode == kModifyExecMode || mode == kNarrowExecMode) StoreExecMode(mode);
}

// The new kind is stored before the flags are recomputed, because they depend on it. A repeat
// prepared for the old kind is dropped.
void CKeisenModifyOperation::SetOperation(int32_t kind) {
    if (kind == kind_) return;
    StoreOperation(kind);
    RecomputeTransientFlags();
    repeat_ = 0;
}

// Leaves kIdle only after all checks and searches have gone through. A column search that runs but
// finds no limits does not refuse the start; it leaves the found flag at 0, and SetEnd then turns
// the gesture down.
int32_t CKeisenModifyOperation::SetStart(const CTextPos& position, int32_t a, int32_t b, int32_t c, int32_t argument) {
    error_ = keisen_error::kNone;
    if (!ValidatePosition(position) || state_ != kIdle) return 0;
    if (kind_ == kColumnModify && !IsTableLine(position)) {
        error_ = keisen_error::kNotTableLine;
        return 0;
    }
    wholeHeight_ = 0;
    rowSpan_ = 0;
    savedRepeat_ = repeat_;
    repeat_ = 0;
    ClearRanges();
    ClearFlagTriples();
    // Both positions must be in place before the searches below, which read start_ and may clamp
    // current_.
    start_ = position;
    current_ = position;
    if (kind_ == kColumnModify) {
        // With column operation 1 the whole-height search runs first and fills the row range;
        // UpdateLimits then searches the spanned rows and replaces the column range. With
        // operation 0 UpdateLimits does the whole-height search itself.
        if (columnOperation_ == 1 && !FindLimitsWholeHeight()) return 0;
        if (!UpdateLimits()) return 0;
    }
    startFlags_ = {a, b, c};
    startArgument_ = argument;
    OnStartSet();
    RecomputeTransientFlags();
    FireModifyGuidance(Direction(), ChangeWidth());
    return 1;
}

int32_t CKeisenModifyOperation::Track(const CTextPos& position) {
    error_ = keisen_error::kNone;
    if (state_ != keisen_operation_state::kStartSet) return 0;
    const bool lineChanged = position.Line != current_.Line;
    current_ = position;
    // The limits of operation 1 depend on the rows between start_ and current_, so a move within
    // one line needs no new search. Operation 0 covers the whole height and keeps the limits found
    // at the start.
    if (kind_ == kColumnModify && columnOperation_ == 1 && lineChanged && !UpdateLimits()) return 0;
    FireModifyGuidance(Direction(), ChangeWidth());
    return 1;
}

int32_t CKeisenModifyOperation::SetEnd(const CTextPos& position, int32_t a, int32_t b, int32_t c) {
    error_ = keisen_error::kNone;
    int32_t result = 0;
    if (ValidatePosition(position) && state_ != kIdle) {
        // Each column operation has its own found flag: rowSpan_ for 1, wholeHeight_ for the
        // others.
        const bool limitsKnown = columnOperation_ == 1 ? rowSpan_ != 0 : wholeHeight_ != 0;
        if (kind_ == kColumnModify && !limitsKnown) {
            error_ = keisen_error::kNoColumnLimits;
            Cancel();
        } else {
            endFlags_ = {a, b, c};
            current_ = position;
            startArgument_ = 0;
            OnEndSet();
            result = 1;
        }
    }
    // Runs on every path, accepted or refused, so the transient flags and the displayed size are
    // reset in either case.
    ClearTransientFlags();
    FireModifyGuidance(1, 0);
    startArgument_ = 0;
    return result;
}

// Hands out adjusted copies; start_ and current_ stay as they are. In kIdle the list is empty and
// the result is still 1.
int32_t CKeisenModifyOperation::GetExecutionPoints(int32_t& kind, std::vector<CTextPos>& points) {
    kind = kind_;
    points_.clear();
    points.clear();
    if (state_ == kIdle) return 1;
    try {
        points_ = {start_, current_};
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        return 0;
    }
    if (kind_ == kLineModify) {
        for (CTextPos& p : points_) p.LineHalf = lineSide_ == 1 ? 1 : 0;
    } else {
        if (columnOperation_ == 0) {
            const CTextPos* limits[2] = {&low_, &high_};
            for (size_t i = 0; i < 2; ++i) {
                points_[i].Page = limits[i]->Page;
                points_[i].Line = limits[i]->Line;
                points_[i].LineHalf = limits[i]->LineHalf;
            }
        }
        for (CTextPos& p : points_) p.ColumnHalf = columnSide_ == 1 ? 1 : 0;
    }
    points = points_;
    return 1;
}

int CKeisenModifyOperation::GetDrawerPoints(std::vector<CTextPos>& points) {
    int32_t kind = 0;
    return GetExecutionPoints(kind, points);
}

// On failure the list is emptied, so the caller does not see one point without the other.
int CKeisenModifyOperation::BuildElements(std::vector<CKeisenLineElement>& elements) {
    elements.clear();
    std::vector<CTextPos> points;
    if (GetDrawerPoints(points) == 0) return 0;
    try {
        for (const CTextPos& p : points) elements.push_back({p});
    } catch (const std::bad_alloc&) {
        error_ = keisen_error::kOutOfMemory;
        elements.clear();
        return 0;
    }
    return 1;
}

// During a gesture the new side also goes into current_, so the next read of the points agrees
// with it.
int32_t CKeisenModifyOperation::SetLineSide(int32_t side) {
    if (kind_ != kLineModify) return 0;
    lineSide_ = side;
    if (state_ != kIdle) current_.LineHalf = side;
    return 1;
}

int32_t CKeisenModifyOperation::SetColumnSide(int32_t side) {
    if (state_ != kIdle) return 1;
    if (kind_ != kColumnModify) return 0;
    columnSide_ = side;
    return 1;
}

// ResetToStart clears the transient flags again, so what lasts from the recomputation is the
// zeroed side that the current kind does not use.
void CKeisenModifyOperation::Cancel() {
    RecomputeTransientFlags();
    FireModifyGuidance(1, 0);
    ResetToStart();
}

// In kIdle the value is just stored for the next start. During a column gesture the limits are
// searched again under the new operation, and if that search fails the sides and flags are left as
// they were.
void CKeisenModifyOperation::SetColumnOperation(int32_t operation) {
    columnOperation_ = operation;
    if (state_ == kIdle) return;
    if (kind_ == kLineModify) {
        start_.LineHalf = current_.LineHalf = lineSide_ != 0 ? 1 : 0;
    } else if (UpdateLimits()) {
        start_.ColumnHalf = current_.ColumnHalf = columnSide_ != 0 ? 1 : 0;
    } else {
        return;
    }
    RecomputeTransientFlags();
}

// Counts both ends: items 4 and 9 give 6, and an unmoved gesture gives 1. The subtraction is done
// in 64 bits because the difference of two 32-bit values can overflow, and the result is capped at
// INT32_MAX.
int32_t CKeisenModifyOperation::ChangeWidth() const {
    if (state_ == kIdle) return 0;
    const int64_t span = kind_ == kLineModify ? int64_t{current_.Line} - start_.Line : int64_t{current_.Item} - start_.Item;
    return static_cast<int32_t>(std::min<int64_t>((span < 0 ? -span : span) + 1, INT32_MAX));
}

bool CKeisenModifyOperation::HasExecOption() const {
    return kind_ == kColumnModify && (startFlags_.B != 0 || endFlags_.B != 0);
}

// The sense is inverted: 1 clears both words, so HasExecOption then gives false, and any other
// value sets them. SetStart and SetEnd later overwrite the word each of them stores.
int32_t CKeisenModifyOperation::SetExecOption(int32_t v) {
    if (kind_ != kColumnModify) return 0;
    startFlags_.B = endFlags_.B = v != 1 ? 1 : 0;
    return 1;
}

// Zeroes the side and half that the current kind does not use. For columns, transient_[0] marks a
// row-span operation, and transient_[1] an open gesture with operation 0; the latter keeps its old
// value when QueryHost is nonzero.
void CKeisenModifyOperation::RecomputeTransientFlags() {
    transient_[0] = 0;
    if (kind_ == kLineModify) {
        columnSide_ = 0;
        if (state_ != kIdle) current_.ColumnHalf = 0;
        transient_[1] = transient_[2] = 0;
        return;
    }
    lineSide_ = 0;
    if (state_ != kIdle) current_.LineHalf = 0;
    transient_[2] = 0;
    if (Control().QueryHost() == 0) transient_[1] = state_ == kIdle || columnOperation_ != 0 ? 0 : 1;
    transient_[0] = columnOperation_ != 0 ? 1 : 0;
}

void CKeisenModifyOperation::FireModifyGuidance(int32_t direction, int32_t size) {
    Control().FireEventValues(event_id::kKeisenModifyGuidance, {direction, size});
}

// The return value tells whether the search could run, and found whether it gave limits. No limits
// and no service error is a normal outcome: true with found false.
bool CKeisenModifyOperation::FindLimits(int32_t columnOperation, bool& found) {
    IDocumentModel* model = Control().GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    void* object = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kKeisenOperator, object, nullptr) == 0 ||
        object == nullptr) {
        error_ = keisen_error::kServiceUnavailable;
        return false;
    }
    auto* service = static_cast<CKeisenOperator*>(static_cast<CAreaObject*>(object));
    found = service->FindColumnLimits(columnOperation, execMode_ == kModifyExecMode, start_, low_, high_) != 0;
    // The error must be read before Release, after which the service may no longer exist.
    const bool failed = !found && service->GetLastError() != 0;
    service->Release();
    if (failed) {
        error_ = keisen_error::kServiceUnavailable;
        return false;
    }
    return true;
}

// Besides the column range this stores the row range, which the row-span search leaves untouched.
bool CKeisenModifyOperation::FindLimitsWholeHeight() {
    bool found = false;
    if (!FindLimits(0, found)) return false;
    wholeHeight_ = found ? 1 : 0;
    if (found) {
        rowLow_ = low_.Line;
        rowHigh_ = high_.Line;
        columnLow_ = low_.Item;
        columnHigh_ = high_.Item;
    }
    return true;
}

bool CKeisenModifyOperation::FindLimitsRowSpan() {
    const bool startFirst = start_.Line <= current_.Line;
    low_ = startFirst ? start_ : current_;
    high_ = startFirst ? current_ : start_;
    bool found = false;
    if (!FindLimits(1, found)) return false;
    rowSpan_ = found ? 1 : 0;
    if (found) {
        columnLow_ = low_.Item;
        columnHigh_ = high_.Item;
    }
    return true;
}

// True also covers the case without limits, where current_ stays unclamped.
bool CKeisenModifyOperation::UpdateLimits() {
    if (!(columnOperation_ == 1 ? FindLimitsRowSpan() : FindLimitsWholeHeight())) return false;
    if ((columnOperation_ == 1 ? rowSpan_ : wholeHeight_) == 0) return true;
    // The stored pair may be in either order, and std::clamp requires its lower bound first.
    // Limits 12 and 4 with Item 15 give 12.
    const int32_t clamped = std::clamp(current_.Item, std::min(columnLow_, columnHigh_), std::max(columnLow_, columnHigh_));
    if (clamped == current_.Item) return true;
    current_.Item = clamped;
    // The caret is moved only when clamping changed the column, so that it agrees with current_.
    if (CEditPublic* root = EditRoot()) {
        static_cast<void>(root->GetCaret().MoveTo(current_.Item, current_.Line, current_.ColumnHalf, current_.LineHalf,
                                                  kCaretPlacement, 0));
    }
    return true;
}

}  // namespace vlk
