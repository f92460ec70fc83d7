// The IEdit members of the paragraph steps: one undo step, then the step over the selected
// ranges when there are any, else on the caret's paragraph.

#include <algorithm>
#include <vector>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/range_unit.h"
#include "control/editing/style_para_cursor.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

using CaretStep = int (CStyleParaCursorEx::*)(CEditCaret&, int32_t);
using RangeStep = int (CStyleParaCursorEx::*)(const CRangeUnit&, int32_t);

// The open ranges of the caret and the range list, the last in the text first: the entries a
// step writes stand in the text before each range, so the ranges before it keep their places.
std::vector<const CRangeUnit*> SelectedRanges(const CEditCaret& caret, const CEditRange& list) {
    // Holds pointers, not copies: the ranges still belong to the caret and the list, which must
    // keep them alive until the run is over.
    std::vector<const CRangeUnit*> ranges;
    if (const CRangeUnit* current = caret.GetCurrentRange(); current != nullptr && caret.HasOpenRange()) {
        ranges.push_back(current);
    }
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (const CRangeUnit* listed = list.GetItem(i); listed != nullptr && listed->IsOpen()) ranges.push_back(listed);
    }
    // Ranges starting at 10, 50 and 30 run as 50, 30, 10. The stable sort keeps the caret's range
    // ahead of a listed one with the same start.
    std::stable_sort(ranges.begin(), ranges.end(), [](const CRangeUnit* a, const CRangeUnit* b) {
        return a->GetStartPos().CharIndex > b->GetStartPos().CharIndex;
    });
    return ranges;
}

// The member pointers choose the kind of step and the codes its direction. Results are dropped, so
// a step that could not be done goes unreported.
void RunParaStep(CEditPublic& edit, CaretStep atCaret, int32_t caretCode, RangeStep inRange, int32_t rangeCode) {
    // Stored before the first write, so that the undo step precedes every entry of this run.
    // Without a journal the step still runs.
    if (CUndoJournal* journal = edit.GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    // Declared before the cursor and so destroyed after it; one bracket spans all the ranges
    // instead of one for each.
    CEditBracket bracket(&edit);
    CStyleParaCursorEx cursor(edit.GetLayoutState());
    const std::vector<const CRangeUnit*> ranges = SelectedRanges(edit.GetCaret(), edit.GetRanges());
    // The caret's paragraph changes only when no range at all is open.
    if (ranges.empty()) {
        static_cast<void>((cursor.*atCaret)(edit.GetCaret(), caretCode));
        return;
    }
    // A range that fails does not stop the others. They can share one cursor because each step
    // first seeks its own paragraph.
    for (const CRangeUnit* range : ranges) static_cast<void>((cursor.*inRange)(*range, rangeCode));
}

}  // namespace

// The arguments are not read and the result value is not set, here and in the other five members.
void CEditPublic::LineSpacingPlus(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::StepLineSpacingAtCaret, para_step::kLineSpacingUp,
                &CStyleParaCursorEx::StepLineSpacingInRange, para_step::kRangeLineSpacingUp);
}

void CEditPublic::LineSpacingMinus(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::StepLineSpacingAtCaret, para_step::kLineSpacingDown,
                &CStyleParaCursorEx::StepLineSpacingInRange, para_step::kRangeLineSpacingDown);
}

// At the caret the second head value moves only when the caret's span starts on the group's first
// line; over ranges both head values move.
void CEditPublic::IndentPlus(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::StepIndentAtCaret, para_step::kIndentIn,
                &CStyleParaCursorEx::StepIndentInRange, para_step::kRangeIndentIn);
}

void CEditPublic::IndentMinus(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::StepIndentAtCaret, para_step::kIndentOut,
                &CStyleParaCursorEx::StepIndentInRange, para_step::kRangeIndentOut);
}

// When there is neither a tab stop nor a positive interval to jump to, no entry is written, though
// the undo step has been stored by then.
void CEditPublic::IndentJumpRight(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::JumpIndentAtCaret, para_step::kIndentJumpRight,
                &CStyleParaCursorEx::JumpIndentInRange, para_step::kRangeIndentJumpRight);
}

void CEditPublic::IndentJumpLeft(CMacroArgs&, CMacroValue&) {
    RunParaStep(*this, &CStyleParaCursorEx::JumpIndentAtCaret, para_step::kIndentJumpLeft,
                &CStyleParaCursorEx::JumpIndentInRange, para_step::kRangeIndentJumpLeft);
}

}  // namespace vlk
