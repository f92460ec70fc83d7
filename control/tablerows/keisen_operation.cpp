// The shared part of the ruled-line operations: the status flags and events of a gesture, the
// checks of a picked position and the map of error codes.

#include "control/tablerows/keisen_operation.h"

#include "control/core/shell/control_document_site.h"
#include "control/core/shell/control_events.h"
#include "control/core/shell/document_model_interface.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"
#include "control/tablerows/keisen_edit_site_impl.h"
#include "control/textstore/text_document.h"

namespace vlk {

// Without a control InitBase has not run and there is nothing to undo. Otherwise the status flags,
// pauses, guidance and lock are taken back even if a gesture is still open.
CKeisenOperation::~CKeisenOperation() {
    if (control_ == nullptr) return;
    LeaveKindFlags();
    while (pauses_ > 0) ResumePassedTime();
    FireGuidance(0);
    FireLock(false, false);
    points_.clear();
}

// control_ is set first because the events and EditRoot below depend on it. The gesture positions
// begin at the caret; without an edit root start_ keeps its value. The kind is left for
// StoreOperation to set.
void CKeisenOperation::InitBase(CVireonControl& control) {
    control_ = &control;
    state_ = keisen_operation_state::kIdle;
    points_.clear();
    lineUnit_ = 2;
    lineSide_ = 0;
    columnUnit_ = 2;
    columnSide_ = 0;
    ClearRanges();
    ClearTransientFlags();
    ClearFlagTriples();
    repeat_ = 0;
    savedRepeat_ = 0;
    startArgument_ = 0;
    FireGuidance(2);
    if (CEditPublic* root = EditRoot()) root->GetCaret().CopyPos(start_);
    current_ = start_;
}

CEditPublic* CKeisenOperation::EditRoot() const {
    return control_ != nullptr ? KeisenEditRootOf(*control_) : nullptr;
}

// The flag is worked out from the current kind_, both when a gesture sets it and when one clears
// it.
int32_t CKeisenOperation::GestureFlag() const {
    switch (kind_) {
        case keisen_operation_kind::kLineModify: return kLineGestureFlag;
        case keisen_operation_kind::kColumnModify: return kColumnGestureFlag;
        default: return kMakeGestureFlag;
    }
}

// For make kinds the two flags are exchanged, so kNoMakeKindFlag stands whenever a make kind has
// been left. A kind that belongs to no group touches no flag.
void CKeisenOperation::LeaveKindFlags() {
    if (kind_ == keisen_operation_kind::kLineModify) {
        Control().ClearStatusFlag(kLineModifyFlag);
    } else if (kind_ == keisen_operation_kind::kColumnModify) {
        Control().ClearStatusFlag(kColumnModifyFlag);
    } else if (IsMakeOperation()) {
        Control().ClearStatusFlag(kMakeKindFlag);
        Control().SetStatusFlag(kNoMakeKindFlag);
    }
}

void CKeisenOperation::EnterKindFlags() {
    if (kind_ == keisen_operation_kind::kLineModify) {
        Control().SetStatusFlag(kLineModifyFlag);
    } else if (kind_ == keisen_operation_kind::kColumnModify) {
        Control().SetStatusFlag(kColumnModifyFlag);
    } else {
        Control().ClearStatusFlag(kNoMakeKindFlag);
        Control().SetStatusFlag(kMakeKindFlag);
    }
}

// LeaveKindFlags reads the old kind_, so it must run before the assignment, and EnterKindFlags
// after it.
void CKeisenOperation::StoreOperation(int32_t kind) {
    LeaveKindFlags();
    kind_ = kind;
    EnterKindFlags();
}

void CKeisenOperation::StoreExecMode(int32_t mode) {
    execMode_ = mode;
    Control().ResendMouseMove();
}

// Begins the part of a gesture that holds outside resources: it takes one passed-time pause and
// the focus lock. state_ changes before the events are fired.
void CKeisenOperation::OnStartSet() {
    Control().SetStatusFlag(GestureFlag());
    if (kind_ == keisen_operation_kind::kTrace || kind_ == keisen_operation_kind::kColumnModify) {
        Control().SetStatusFlag(kBentGestureFlag);
    }
    state_ = keisen_operation_state::kStartSet;
    PausePassedTime();
    FireStatus(1);
    FireGuidance(3);
    FireLock(true, false);
}

// Neither the pause nor the lock is given back here. Both last through kEndSet until EndGesture or
// the destructor.
void CKeisenOperation::OnEndSet() {
    Control().ClearStatusFlag(GestureFlag());
    Control().ClearStatusFlag(kBentGestureFlag);
    state_ = keisen_operation_state::kEndSet;
    FireStatus(2);
    FireGuidance(0);
}

void CKeisenOperation::EndGesture() {
    Control().ClearStatusFlag(GestureFlag());
    // Cleared whatever the kind is, although OnStartSet sets it just for traces and column
    // changes.
    Control().ClearStatusFlag(kBentGestureFlag);
    state_ = keisen_operation_state::kIdle;
    ResumePassedTime();
    FireStatus(0);
    FireGuidance(2);
    FireLock(false, false);
}

// start_ is kept and current_ returns to it, so the object is ready for another start from the
// same place.
void CKeisenOperation::ResetToStart() {
    ClearTransientFlags();
    ClearRanges();
    points_.clear();
    EndGesture();
    current_ = start_;
}

// Line and column modifications send no status event; the values 1, 2 and 0 from the gesture steps
// are reported for make kinds alone.
void CKeisenOperation::FireStatus(int32_t status) {
    if (!IsMakeOperation()) return;
    Control().FireEventValues(event_id::kKeisenStatusChanged, {status, kind_});
}

void CKeisenOperation::FireGuidance(int32_t message) { Control().FireGuidance(message); }

void CKeisenOperation::FireLock(bool focus, bool menu) {
    Control().FireEventValues(event_id::kLock, {focus ? 1 : 0, menu ? 1 : 0});
}

// The count goes up even when there is no document site, and ResumePassedTime lowers it the same
// way, so the two stay balanced.
void CKeisenOperation::PausePassedTime() {
    ++pauses_;
    if (IControlDocumentSite* site = Control().GetDocumentSite()) site->PausePassedTime();
}

void CKeisenOperation::ResumePassedTime() {
    // Only the pauses this object made are resumed: the counter never goes below them.
    if (pauses_ == 0) return;
    --pauses_;
    if (IControlDocumentSite* site = Control().GetDocumentSite()) site->ResumePassedTime();
}

// Codes without a case of their own, such as kServiceUnavailable, share the default value.
uint32_t CKeisenOperation::ErrorToLastError(int32_t code) {
    switch (code) {
        case keisen_error::kNone: return 0;
        case keisen_error::kRecordBuffer: return 0x0101000B;
        case keisen_error::kOutOfMemory: return 0x0101000A;
        case keisen_error::kPlaceRefused: return 0x01011770;
        case keisen_error::kLinesLocked: return 0x01011771;
        case keisen_error::kNoColumnLimits: return 0x010117D6;
        case keisen_error::kNotTableLine: return 0x010117D7;
        case keisen_error::kRepeatOutside: return 0x01011772;
        case keisen_error::kBadObjectEnds: return 0x01011773;
        case keisen_error::kNotLaidOut: return 0x010117D4;
        case keisen_error::kPastBoxLine: return 0x010117D8;
        case keisen_error::kLayoutCheck: return 0x010117D5;
        case keisen_error::kBraceOnOneLine: return 0x01011775;
        default: return 0x01010001;
    }
}

// False also covers whatever cannot be checked: no edit root, a text that cannot be selected, a
// negative line, or a seek that lands on a paragraph other than the one asked for.
bool CKeisenOperation::IsTableLine(const CTextPos& p) const {
    CEditPublic* root = EditRoot();
    if (root == nullptr) return false;
    CParaCursor cursor(root->GetLayoutState());
    if (cursor.SelectText(p.TextId) == 0 || p.Line < 0 || cursor.SeekPara(p.Line) != p.Line) return false;
    return cursor.IsKeisenPara() != 0;
}

// Refuses headers, footers and layout boxes that are linked to others. The reason goes into
// error_, which is not reset here, so callers set it to kNone first.
bool CKeisenOperation::ValidatePosition(const CTextPos& p) {
    CEditPublic* root = EditRoot();
    // Without an edit root there is no layout to check against and the position passes, whereas
    // IsTableLine answers false in that case.
    if (root == nullptr) return true;
    const CALayoutKey key = p.GetLayoutKey(root->GetLayoutState());
    if (key.Kind == layout_kind::kHeaderFooter) {
        error_ = keisen_error::kPlaceRefused;
        return false;
    }
    if (key.Kind != layout_kind::kLayoutBoxFrame) return true;
    IDocumentModel* model = Control().GetDocumentModel();
    ITextDocument* document = model != nullptr ? model->GetTextDocument() : nullptr;
    void* table = nullptr;
    if (document == nullptr || document->CreateAreaObject(area_object_type::kFrameTable, table, nullptr) == 0 ||
        table == nullptr) {
        error_ = keisen_error::kServiceUnavailable;
        return false;
    }
    const auto* frames = static_cast<const CDocFrameTable*>(table);
    // A link of -1 means no neighbour, and a box must have none on either side: previous -1 with
    // next 7 is refused.
    if (frames->GetPrevLink(key.Number) != -1 || frames->GetNextLink(key.Number) != -1) {
        error_ = keisen_error::kPlaceRefused;
        return false;
    }
    return true;
}

}  // namespace vlk
