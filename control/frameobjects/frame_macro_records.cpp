// The macro records of the frame operations (see frame_controller.h): each an array value of
// longs, doubles and strings fired as xvlMacroRecord, which does nothing while the host does not
// record.

#include <string_view>
#include <vector>

#include "control/core/shell/control_events.h"
#include "control/core/shell/vireon_control.h"
#include "control/frameobjects/frame_controller.h"
#include "control/frames/doc_frame_table.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

namespace {

using MacroArg = CVireonControl::MacroArg;

// The functions the host's macro table gives the frame operations.
constexpr int32_t kLayoutBoxStartMacro = 774;
// The start, position and value records each have one function for layout boxes and another for
// merge fields; operationKind_ picks between them when a record is fired.
constexpr int32_t kMergeFieldStartMacro = 585;
constexpr int32_t kLayoutBoxPositionMacro = 770;
constexpr int32_t kMergeFieldPositionMacro = 580;
constexpr int32_t kLayoutBoxValueMacro = 758;
constexpr int32_t kMergeFieldValueMacro = 570;
constexpr int32_t kMoveMacro = 702;
constexpr int32_t kCopyMacro = 696;
constexpr int32_t kResizeMacro = 705;
constexpr int32_t kProportionalResizeMacro = 711;
// A make's tracking result when its mode goes on after the step.
constexpr int32_t kModeGoesOn = 2;
// A frame placed at a clicked point: the selection (709), the point (1673) and the frame mode
// (707, four elements of which the fourth is 0).
constexpr int32_t kPlacementSelectMacro = 709;
constexpr int32_t kPlacementPointMacro = 1673;
constexpr int32_t kPlacementModeMacro = 707;
constexpr int32_t kPlacementModeCount = 4;
// Counted from zero, so offset 3 is the last of the four elements.
constexpr int32_t kPlacementModeOffset = 3;
// An object inserted from a file: 891 with ten elements.
constexpr int32_t kFileObjectMacro = 891;
constexpr int32_t kFromFile = 2;
constexpr int32_t kAnchorInBody = 2;
constexpr int32_t kAnchorInHeaderFooter = 3;

MacroArg Long(int32_t value) { return {macro_arg_type::kLong, value, {}}; }

// A length or position of the layout as the record keeps it: hundredths of a unit.
MacroArg Length(int64_t units) { return {macro_arg_type::kDouble, 0, {}, static_cast<double>(units) * 0.01}; }

// The record counts pages from 1 while the layout counts them from 0: page 0 is recorded as 1.
MacroArg Page(int32_t page) { return Long(page + 1); }

MacroArg Text(std::u16string_view text) { return {macro_arg_type::kString, 0, text}; }

}  // namespace

// Serves the functions that take no elements, such as the markers and the selection; the result of
// the firing is dropped, so a caller can't tell whether anything was recorded.
void CFrameController::FireMacroRecordArray(int32_t function) {
    static_cast<void>(control_.FireMacroRecordTyped(function, {}));
}

void CFrameController::FireMacroRecordArray(int32_t function, int32_t value) {
    const MacroArg arg = Long(value);
    static_cast<void>(control_.FireMacroRecordTyped(function, {&arg, 1}));
}

// Fires the begin marker first, then the start function of the make under way; any other
// operation, an embedded object's make included, records nothing. With positions recorded, page 0
// and the point (1250, 300) give the elements 1, 12.5 and 3.0.
void CFrameController::RecordModeStart(int32_t page, const CALayoutPoint& point) {
    if (operationKind_ != kMakeLayoutBox && operationKind_ != kMakeMergeField) return;
    FireMacroRecordArray(macro_marker::kBegin);
    const int32_t function = operationKind_ == kMakeLayoutBox ? kLayoutBoxStartMacro : kMergeFieldStartMacro;
    std::vector<MacroArg> args;
    // Without positions the list stays empty, but the function is fired all the same.
    if (positionRecorded_) args = {Page(page), Length(point.X), Length(point.Y)};
    static_cast<void>(control_.FireMacroRecordTyped(function, args));
}

// Counterpart of RecordModeStart: the complete marker comes first, then the point without its
// page. It reads operationKind_, so it must run before the operation is ended; FinishOperation
// records first and sets kNoOperation afterwards.
void CFrameController::RecordModePosition(const CALayoutPoint& point) {
    if (operationKind_ != kMakeLayoutBox && operationKind_ != kMakeMergeField) return;
    FireMacroRecordArray(macro_marker::kComplete);
    const int32_t function = operationKind_ == kMakeLayoutBox ? kLayoutBoxPositionMacro : kMergeFieldPositionMacro;
    std::vector<MacroArg> args;
    if (positionRecorded_) args = {Length(point.X), Length(point.Y)};
    static_cast<void>(control_.FireMacroRecordTyped(function, args));
}

void CFrameController::RecordModeValue(int32_t value) {
    if (operationKind_ == kMakeLayoutBox) {
        FireMacroRecordArray(kLayoutBoxValueMacro, value);
    } else if (operationKind_ == kMakeMergeField) {
        // A merge field's record puts the field's index before the value. The index is read from
        // setup_ at this moment, which is why FinishOperation records before it calls ResetMake.
        const MacroArg args[] = {Long(setup_.GetMergeFieldIndex()), Long(value)};
        static_cast<void>(control_.FireMacroRecordTyped(kMergeFieldValueMacro, args));
    }
}

// Fires selection, point and mode in that order. The point is written whatever positionRecorded_
// says, unlike in the records of a make or a tracking.
void CFrameController::RecordPlacement(int32_t value, const CALayoutPoint& point) {
    FireMacroRecordArray(kPlacementSelectMacro);
    const MacroArg args[] = {Length(point.X), Length(point.Y), Long(value)};
    static_cast<void>(control_.FireMacroRecordTyped(kPlacementPointMacro, args));
    RecordPlacementMode();
}

// The same sequence as RecordPlacement without the point record between the two.
void CFrameController::RecordPlacementEnd() {
    FireMacroRecordArray(kPlacementSelectMacro);
    RecordPlacementMode();
}

void CFrameController::RecordPlacementMode() {
    // Just the element at offset 3 is handed over, together with the full count of four.
    const CVireonControl::PlacedMacroArg mode{kPlacementModeOffset, Long(0)};
    static_cast<void>(control_.FireMacroRecordPlaced(kPlacementModeMacro, kPlacementModeCount, {&mode, 1}));
}

void CFrameController::RecordFrameStyle(std::u16string_view name) {
    // Without a caret site the object counts as anchored in the body.
    const bool headerFooter = caretSite_ != nullptr && caretSite_->CaretBoxKind() == layout_kind::kHeaderFooter;
    // The order of the entries is the order of the record's elements, and their number is taken
    // from the array: the name is second, the anchor third and the text margin fifth, where a
    // margin of 50 is recorded as 0.5.
    const MacroArg args[] = {Long(kFromFile),
                             Text(name),
                             Long(headerFooter ? kAnchorInHeaderFooter : kAnchorInBody),
                             Long(0),
                             Length(setup_.GetTextMargin()),
                             Long(1),
                             Long(0),
                             Text(u""),
                             Long(1),
                             Text(u"")};
    static_cast<void>(control_.FireMacroRecordTyped(kFileObjectMacro, args));
}

// Turns the end of a tracking into its record. A merge field's make goes through the two mode
// recorders, which test operationKind_ again; moves, copies and resizes choose a function and its
// elements here, and a mode that fits no branch records nothing.
void CFrameController::RecordTracking(const CFrameTrackingEnd& end) {
    if (end.mode == kMakeMergeField) {
        RecordModePosition(end.point);
        // A result of 2 is recorded as 1, every other result as 0.
        RecordModeValue(end.result == kModeGoesOn ? 1 : 0);
        return;
    }
    int32_t function = 0;
    std::vector<MacroArg> args;
    const CALayoutRect& rect = end.rect;
    if (end.mode == kTrackMove || end.mode == kTrackRepeatCopy) {
        // A move that ended with the copy flag is recorded as a copy, just as a repeated copy is.
        function = end.mode == kTrackMove && !end.copy ? kMoveMacro : kCopyMacro;
        args = {Page(end.page), Length(rect.Left), Length(rect.Top)};
    } else if (end.mode == kTrackResize && !end.keepProportions && !end.copy) {
        function = kResizeMacro;
        // The subtraction is done in 64 bits because far-apart edges can differ by more than 32
        // bits hold. Edges at 1000 and 3500 give 25.0.
        args = {Length(int64_t{rect.Right} - rect.Left), Length(int64_t{rect.Bottom} - rect.Top), Long(end.anchor)};
    } else if (end.mode == kTrackResize) {
        function = kProportionalResizeMacro;
        // Reached for a proportional resize and also for a plain one with the copy flag. It
        // records the frame table's current extents as unscaled longs, not the tracked rectangle,
        // so it matters whether the new size has been stored before this call.
        args = {Long(frames_.GetWidth(end.frame)), Long(frames_.GetHeight(end.frame)), Long(end.anchor)};
    } else {
        return;
    }
    // Drops the elements but still fires the function, as the mode recorders do.
    if (!positionRecorded_) args.clear();
    static_cast<void>(control_.FireMacroRecordTyped(function, args));
}

}  // namespace vlk
