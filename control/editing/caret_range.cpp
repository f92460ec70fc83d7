// The caret's current range: begun at the caret, followed by the caret's moves, its type
// changed, dropped; the command-state flags of ranges.
#include <initializer_list>
#include <memory>
#include <new>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Control function mode 9 refuses ranges; mode 4 is range selection.
constexpr int32_t kNoRangeMode = 9;
constexpr int32_t kSelectingFunctionMode = 4;
// The range shape stays when a range ends in the ruled-line and frame modes.
constexpr int32_t kRuledLineFunctionMode = 2;
constexpr int32_t kFrameFunctionMode = 3;

// xvlRangeStatusChanged of a range the control builds, opened.
constexpr int32_t kSelectedCharsRanges = 1;
constexpr int32_t kSelectedCharsOpened = 1;

// Command-state flags of the control.
constexpr int32_t kFlagRangeOpen = 2;
constexpr int32_t kFlagBoxRange = 9;
constexpr int32_t kFlagTextRange = 10;
constexpr int32_t kFlagListed = 11;
constexpr int32_t kFlagSeveralLines = 34;
constexpr int32_t kFlagBoxSelection = 35;
constexpr int32_t kFlagSelecting = 42;
constexpr int32_t kFlagSelectingToo = 130;

}  // namespace

// A current range can exist without being open, so a null test of currentRange_ alone does not
// tell whether one is open.
bool CEditCaret::HasOpenRange() const {
    return currentRange_ != nullptr && currentRange_->IsOpen();
}

// The range starts empty, with anchor and extent both at the caret. The type becomes the new
// default only after SetUpRange succeeds, so a refused start leaves the earlier default in force.
int32_t CEditCaret::BeginRange(int32_t type) {
    if (type == kRangeTypeDefault) type = defaultRangeType_;
    EnterRangeShape(type);
    if (SetUpRange(type, position_, position_) == 0) return 0;
    defaultRangeType_ = type;
    return 1;
}

int32_t CEditCaret::SetUpRange(int32_t type, const CTextPos& anchor, const CTextPos& extent) {
    if (GetControl().GetFunctionMode() == kNoRangeMode ||
        (root_.DocumentSite().StateWord() & IEditDocumentSite::kRangeLockBit) != 0) {
        return 0;
    }
    // The ranges taken off the list are kept for revival only until a new range begins.
    root_.GetRanges().ReleaseSaved();
    // A unit that already has its cursors is begun anew in place. Only a unit made here is dropped
    // again when the anchor is refused.
    const bool made = currentRange_ == nullptr || !currentRange_->HasCursors();
    if (made) {
        currentRange_ = CRangeUnit::Make(root_);
        if (currentRange_ == nullptr) return 0;
    }
    if (!currentRange_->ValidateAnchor(type, anchor)) {
        if (made) currentRange_.reset();
        ClearRangeShape();
        return 0;
    }
    currentRange_->SetEnabledUnits(enabledUnits_);
    currentRange_->Begin(type, anchor, extent);
    UpdateCommandStates(1);
    return 1;
}

// An unusable type is turned away before anything changes, but past that test the old current
// range is gone even if the new span is then refused. The span is built in a local unit and
// becomes current only once BeginSpan has accepted it.
int32_t CEditCaret::SelectChars(int32_t first, int32_t last, int32_t type) {
    if (type < 0 || type > CRangeUnit::kLastType || type == CRangeUnit::kTypeRectangle) return 0;
    DropCurrentRange();
    if (GetControl().GetFunctionMode() == kNoRangeMode ||
        (root_.DocumentSite().StateWord() & IEditDocumentSite::kRangeLockBit) != 0) {
        return 0;
    }
    std::unique_ptr<CRangeUnit> range = CRangeUnit::Make(root_);
    if (range == nullptr) return 0;
    range->SetEnabledUnits(enabledUnits_);
    if (range->BeginSpan(type, position_.TextId, first, last) == 0) return 0;
    root_.GetRanges().ReleaseSaved();
    // currentRange_ is still null while the caret moves to the end of the span, so an
    // ExtendRangeToCaret during the move would return at once and leave the new unit's ends alone.
    static_cast<void>(PlaceAtCharIndex(last, 1));
    currentRange_ = std::move(range);
    GetControl().FireRangeStatusChanged(kSelectedCharsRanges, kSelectedCharsOpened);
    static_cast<void>(RefreshCaret());
    UpdateCommandStates(1);
    return 1;
}

// Touches the current range alone: listed and pending ranges stay, no event is fired, and the
// command-state flags are left to the caller.
void CEditCaret::DropCurrentRange() {
    currentRange_.reset();
    if (!KeepsRangeShape()) ClearRangeShape();
}

// Types other than these three leave rangeShape_ as it stands, including bits set by an earlier
// type.
void CEditCaret::EnterRangeShape(int32_t type) {
    switch (type) {
        case CRangeUnit::kTypeWords: rangeShape_ = kRangeShapeFirst | kRangeShapeSecond; break;
        case CRangeUnit::kTypeParagraphs: rangeShape_ = kRangeShapeFirst; break;
        case CRangeUnit::kTypePages: rangeShape_ = kRangeShapeSecond; break;
        default: break;
    }
}

bool CEditCaret::KeepsRangeShape() const {
    const int32_t mode = GetControl().GetFunctionMode();
    return mode == kRuledLineFunctionMode || mode == kFrameFunctionMode;
}

void CEditCaret::ExtendRangeToCaret() {
    if (currentRange_ == nullptr) return;
    const bool wasOpen = currentRange_->IsOpen();
    const bool wasOneLine = currentRange_->IsOneLine();
    currentRange_->Extend(position_);
    // The full recomputation runs only when the range opens or closes. If it stays open and merely
    // stops being one line, flag 34 alone is set, which spares the other flags a clear and set on
    // every caret move.
    if (currentRange_->IsOpen() != wasOpen) {
        UpdateCommandStates(1);
    } else if (wasOpen && currentRange_->IsOneLine() != wasOneLine) {
        CVireonControl& control = GetControl();
        if (currentRange_->IsOneLine()) {
            control.ClearStatusFlag(kFlagSeveralLines);
        } else {
            control.SetStatusFlag(kFlagSeveralLines);
        }
    }
}

// A range counts here from the moment it is set up, open or not; otherwise the answer is the type
// the next default range would take.
int32_t CEditCaret::GetRangeType() const {
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) return currentRange_->GetRangeType();
    return defaultRangeType_;
}

// Returns 1 only if a set-up range was changed. A result of 0 can still mean that the default type
// was replaced for later ranges.
int32_t CEditCaret::SetRangeType(int32_t type) {
    CVireonControl& control = GetControl();
    if (control.GetFunctionMode() == kSelectingFunctionMode) {
        // No enabled units means all sixteen types are allowed. With enabledUnits_ 0x0006, type 1
        // passes (bit value 2) and type 3 is refused (bit value 8). The bounds test comes first
        // because it keeps the shift within the width of the mask.
        const uint32_t mask = enabledUnits_ == 0 ? 0xFFFFu : enabledUnits_;
        if (type < 0 || type > 15 || (mask & (1u << type)) == 0) {
            UpdateCommandStates(1);
            return 0;
        }
        EnterRangeShape(type);
    }
    int32_t result = 0;
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) {
        // Both ends are copied out before Begin restarts the same unit that holds them.
        const CTextPos anchor = currentRange_->GetAnchor();
        const CTextPos extent = currentRange_->GetExtent();
        currentRange_->Begin(type, anchor, extent);
        result = 1;
    }
    if (const int32_t code = CRangeUnit::UnitCode(type); code >= 0) {
        control.FireEventValues(event_id::kRangeUnitChanged, {code});
    }
    defaultRangeType_ = type;
    UpdateCommandStates(1);
    return result;
}

// Returns the flags to the state without ranges, 8 and 41 set and the rest cleared, then builds up
// from there; a zero argument stops at that state. An open current range takes precedence over the
// listed ones.
void CEditCaret::UpdateCommandStates(int32_t flag) {
    CVireonControl& control = GetControl();
    for (const int32_t bit : {8, 41}) control.SetStatusFlag(bit);
    // These literals are the values of the kFlag constants above. A flag set further down but
    // absent from this list would stay on after its range is gone.
    for (const int32_t bit : {2, 9, 10, 11, 34, 35, 42, 130}) control.ClearStatusFlag(bit);
    if (flag == 0) return;
    const bool selecting = control.GetFunctionMode() == kSelectingFunctionMode || rangeMode_ != 0;
    const auto markOpen = [&control] {
        control.SetStatusFlag(kFlagRangeOpen);
        control.ClearStatusFlag(8);
        control.ClearStatusFlag(41);
    };
    const auto markShape = [&control](const CRangeUnit& unit) {
        if (unit.GetRangeType() == CRangeUnit::kTypeRectangle) {
            control.SetStatusFlag(kFlagBoxRange);
            return;
        }
        control.SetStatusFlag(kFlagTextRange);
        if (!unit.IsOneLine()) control.SetStatusFlag(kFlagSeveralLines);
    };
    CEditRange& ranges = root_.GetRanges();
    if (HasOpenRange()) {
        markOpen();
        markShape(*currentRange_);
        if (currentRange_->GetRangeType() == CRangeUnit::kTypeRectangle && selecting) control.SetStatusFlag(kFlagBoxSelection);
        if (ranges.GetCount() > 0) control.SetStatusFlag(kFlagListed);
        if (selecting) {
            control.SetStatusFlag(kFlagSelecting);
            control.SetStatusFlag(kFlagSelectingToo);
        }
        return;
    }
    // A single listed range is reported by its own shape and without flag 11. Two or more get
    // flags 11, 10 and 34 whatever their shapes.
    if (ranges.GetCount() == 1) {
        markOpen();
        markShape(*ranges.GetItem(0));
    } else if (ranges.GetCount() > 1) {
        markOpen();
        for (const int32_t bit : {kFlagListed, kFlagTextRange, kFlagSeveralLines}) control.SetStatusFlag(bit);
    }
    // Reached without an open current range: one that is merely set up still raises the selecting
    // flags, and the box flag follows the default type if there is none.
    if (!selecting) return;
    if (currentRange_ != nullptr && currentRange_->GetState() == CRangeUnit::kSetUp) {
        control.SetStatusFlag(kFlagSelecting);
        control.SetStatusFlag(kFlagSelectingToo);
    }
    if (GetRangeType() == CRangeUnit::kTypeRectangle) control.SetStatusFlag(kFlagBoxSelection);
}

}  // namespace vlk
