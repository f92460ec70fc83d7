/*
 * Puts typed units into the text at the caret. Control runs from the guarded entry through
 * permission, whole-item and selection checks to a place check, then a field filter, and last an
 * insertion chosen by the class of the place. Plain text typed key by key may leave its layout
 * pending in pendingRelayout_, while the other plain and field insertions lay out at once. Helpers
 * work on the paragraph that SeekPara last chose, so the code seeks again before it asks about an
 * item. After a change the new caret index goes to NotifyCaretText first, and
 * ReplaceCaretAfterEdit then moves the caret.
 */
#include <algorithm>
#include <climits>
#include <new>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/editing/edit_setup.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

constexpr int32_t kFieldKind15 = 15;
// The value of GetParaTextId that CheckInsert accepts; a paragraph with another value is refused
// with kItemLine.
constexpr int32_t kTextLine = 0xFFFF;

bool IsFreePosition(const CEditCaret& caret) { return (caret.GetState2() & caret_state2::kFreePosition) != 0; }

}  // namespace

// The bracket is declared outside the try block, so it is still open while a handler sets the
// error code and closes when the method returns. Type-ahead is flushed before the bracket opens.
int CEditParaCursor::InsertTextAtCaret(CEditCaret& caret, std::span<const char16_t> units) {
    FlushTypeAhead();
    const CEditBracket bracket(state_);
    try {
        return InsertOrReplaceAtCaret(caret, units);
    } catch (const plat::CException&) {
        SetEditError(edit_error::kLineUnavailable);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
    }
    return 0;
}

// The caret is prepared first, since the selection and place checks depend on it. A failure there
// ends without a beep, while forbidden editing and loose item units beep.
int CEditParaCursor::InsertOrReplaceAtCaret(CEditCaret& caret, std::span<const char16_t> units) {
    if (PrepareCaret(caret) == 0) return 0;
    if (CheckEditingAllowed() == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    // Typed units may carry whole items, never loose item units that would cut the text.
    if (!HoldsOnlyWholeItems({units.data(), units.size()})) {
        SetEditError(edit_error::kInvalidItem);
        state_.GetControl().Beep();
        return 0;
    }
    // A selection is replaced whatever the insert mode is: even in overwrite mode the units are
    // inserted, not laid over the text that follows. The insertion then stores no undo step of its
    // own, hence the false.
    if (caret.HasSelectionToReplace(0)) {
        if (ClearSelectionForEdit(caret) == 0) return 0;
        return InsertAtCaret(caret, units, false);
    }
    // The third insert mode changes nothing and returns 0 with neither a beep nor a code set here.
    switch (GetInsertMode()) {
        case kInsertModeInsert: return InsertAtCaret(caret, units, true);
        case kInsertModeOverwrite: return OverwriteAtCaret(caret, units);
        default: return 0;
    }
}

// Running out of memory is caught here, so the caller gets false with the code already set and can
// leave before any text changes.
bool CEditParaCursor::MakeInputRecords(CEditCaret& caret, size_t count, std::vector<CTextAttrRecord>& records) {
    try {
        records.resize(count);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
        return false;
    }
    caret.FillInputRecords(records);
    return true;
}

// Checks the place before anything is stored: a refused place leaves both the undo journal and the
// undelete buffer as they were. A refusal and a failed insertion share the beep at the end.
int CEditParaCursor::InsertAtCaret(CEditCaret& caret, std::span<const char16_t> units, bool storeUndo) {
    // Further down the unit count is cast to int32_t, so a larger count has to stop here.
    if (units.size() > static_cast<size_t>(INT32_MAX)) {
        SetEditError(edit_error::kNoMemory);
        return 0;
    }
    // The caret's place is read once the caret stands where its position says.
    if (PrepareCaret(caret) == 0) return 0;
    const int32_t item = caret.GetLineInPara();
    const int32_t line = caret.GetParaIndex();
    int32_t element = caret.GetPosExtra();
    SeekPara(line);
    // Pulls an element behind a caret stop back into the range CheckPosition accepts. With a
    // leading end of 2, element 5 becomes 2 if element 4 is a caret stop; otherwise it stays 5
    // and, outside correction mode, is refused as out of range.
    if (element > 0 && IsCaretStop(item, element - 1) != 0) element = std::min(element, GetLeadingItemEnd(item));
    int result = 0;
    if (CheckInsert(item, line, element) != 0) {
        // Stored before the text changes, while the caret still stands where the edit begins.
        if (storeUndo) StoreUndoForEdit();
        undelete_.Clear();
        SeekPara(line);
        std::vector<CTextAttrRecord> records;
        if (!MakeInputRecords(caret, units.size(), records)) return 0;
        // Runs over records that FillInputRecords has already filled, so the order decides which
        // values remain where both write.
        caret.FillTypedRecords(units, records);
        result = InsertByClass(caret, item, line, units, records, element, false);
    }
    if (result == 0) {
        state_.GetControl().Beep();
        RefreshImeContext();
    }
    return result;
}

// Returns 1 if the place may be edited. Bit 0 of flags adds the free-position check, which looks
// at the edit root's own caret; CheckInsert passes 0 and so leaves it out.
int CEditParaCursor::CheckPosition(int32_t item, int32_t line, int32_t element, int32_t flags) {
    SeekPara(line);
    if (IsEditingDisapproved()) {
        SetEditError(edit_error::kEditingDisapproved);
        return 0;
    }
    CEditPublic* root = state_.GetEditRoot();
    if ((flags & 1) != 0 && root != nullptr && IsFreePosition(root->GetCaret())) {
        SetEditError(edit_error::kFreePosition);
        return 0;
    }
    if (line < 0) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    if (IsCorrectionMode()) {
        // Refusals of the correction mode set no code.
        if (GetInsertMode() == kInsertModeOverwrite || IsKeisenPara() != 0) return 0;
        // The conditional applies to the whole "or" expression. Element 0 passes, element 1 passes
        // just when the item begins with a correction field, and element 2 is refused.
        return element <= 0 || (element == 1 && FieldKindAt(GetPosInLine(item, 0, false)) == kCorrectionFieldKind) ? 1 : 0;
    }
    // Without an item or an element there is nothing to measure. Otherwise the element may not lie
    // beyond the leading passable ones: with an end of 3, elements 1 to 3 pass and 4 is refused.
    if (item == -1 || element < 1 || GetLeadingItemEnd(item) >= element) return 1;
    SetEditError(edit_error::kElementOutOfRange);
    return 0;
}

// Clears the old error first, so that a code found after a refusal belongs to this check. The
// tests run in order and the first that applies gives the code; a correction mode refusal leaves
// none.
int CEditParaCursor::CheckInsert(int32_t item, int32_t line, int32_t element) {
    ClearError();
    if (CheckPosition(item, line, element, 0) == 0) return 0;
    SeekPara(line);
    int32_t code = edit_error::kNone;
    if (IsFieldMode() && !IsInInputField(item, element)) {
        code = edit_error::kOutsideInputField;
    } else if (GetParaTextId() != kTextLine) {
        code = edit_error::kItemLine;
    } else if (IsLineFlagged400(item) != 0) {
        code = edit_error::kFlaggedItem;
    } else if (FieldKindAt(GetPosInLine(item, element, false)) == kFieldKind15) {
        code = edit_error::kFieldKind15;
    }
    if (code == edit_error::kNone) return 1;
    SetEditError(code);
    return 0;
}

// In normal mode the first unit alone is tested, against the kind of the field before the caret;
// in field input mode the whole string is. Item, line and element are passed by reference because
// entering a field can move the caret.
bool CEditParaCursor::PassesFieldFilter(CEditCaret& caret, int32_t& item, int32_t& line, int32_t& element,
                                        std::span<const char16_t> units) {
    const int32_t mode = state_.GetControl().GetFunctionMode();
    SeekPara(line);
    if (mode == kNormalMode && !units.empty() && IsLineValid(item) != 0) {
        const int32_t kind = FieldKindBefore(item, element);
        if (ClassifyFieldKind(kind, 1) == 1) {
            if (!AcceptsFieldChar(kind, units.front(), 1)) {
                state_.GetControl().Beep();
                SetEditError(edit_error::kFieldCharRefused);
                return false;
            }
            if (EnterFieldInput(caret) == 1) {
                // The place is read again from the caret, as the caller goes on to classify and
                // insert with these values.
                item = caret.GetLineInPara();
                line = caret.GetParaIndex();
                element = caret.GetPosExtra();
            }
        }
    } else if (mode == kFieldInputMode && !FilterFieldString(InputFieldKind(caret, item, element), units)) {
        SetEditError(edit_error::kFieldCharRefused);
        return false;
    }
    return true;
}

// The filter must run before GetPlaceClass, since it may change the place. The correction path
// receives no records, and keep matters to plain insertion alone.
int CEditParaCursor::InsertByClass(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                   std::span<const CTextAttrRecord> records, int32_t element, bool keep) {
    if (!PassesFieldFilter(caret, item, line, element, units)) return 0;
    switch (GetPlaceClass(item, line, element)) {
        case kPlacePlain: return InsertPlain(caret, item, line, units, records, element, keep);
        case kPlaceInputField: return InsertInField(caret, item, line, units, records, element, true);
        case kPlaceKeisen: return InsertInKeisen(caret, item, line, units, records, element);
        default: return InsertWithCorrection(caret, item, line, units, element);
    }
}

// The slow path lays out at once and redraws to the end. The fast path, for single key typing,
// leaves the layout pending as long as the line's layout has not changed.
int CEditParaCursor::InsertPlain(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                 std::span<const CTextAttrRecord> records, int32_t element, bool keep) {
    SeekPara(line);
    // This may already change the text by filling columns with spaces, so it comes before the
    // tracker begins.
    const int32_t position = FindPosNear(item, element);
    if (position < 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    hints.CompareSpan = 1;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, item, hints, pendingRelayout_.HasPending());
    const bool slow = keep || IsFreePosition(caret) || !IsSameLineInsert(line, item);
    // InsertNoRelayout queues whichever paragraph is current, so the cursor must stand on this
    // one.
    SeekPara(line);
    const int32_t inserted = slow ? InsertWithRelayout(position, units, records) : InsertNoRelayout(position, units, records);
    if (inserted <= 0) return 0;
    NotifyCaretText(position + inserted);
    if (slow) {
        FlushPendingRelayout(caret);
        hints.RedrawToEnd = 1;
    } else {
        // The layout may stay pending if the caret's index still falls in this paragraph and the
        // tracker sees no change. Otherwise the pending work is flushed now, and item -1 tells
        // Finish that no single item is meant.
        bool boxChanged = false;
        if (GetTable().FindPara(GetCaretAreaIndex(caret), line) == line &&
            !tracker.LayoutChanged(*this, line, item, hints, boxChanged)) {
            hints.DeferredRelayout = 1;
        } else {
            FlushPendingRelayout(caret);
            hints.RedrawToEnd = 1;
            item = -1;
        }
    }
    ReplaceCaretAfterEdit(caret);
    // After a full layout the caret may stand in another paragraph, so the slow path reports the
    // caret's own.
    tracker.Finish(*this, hints, slow ? caret.GetParaIndex() : line, item);
    caret.ShowCaret();
    return 1;
}

int CEditParaCursor::InsertInField(CEditCaret& caret, int32_t item, int32_t line, std::span<const char16_t> units,
                                   std::span<const CTextAttrRecord> records, int32_t element, bool caretAfter) {
    SeekPara(line);
    // Taken before the insertion, while item and element still match the text; -1 if the caret
    // stands before the first element.
    const int32_t fieldIndex = element >= 1 ? GetPosInLine(item, element - 1, false) : -1;
    // In field input the typed units go at the end of the input field's result, the caret
    // staying behind the field.
    int32_t fieldEnd = -1;
    const int32_t resultEnd = FieldInputResultEnd(caret, fieldEnd);
    const int32_t position = resultEnd >= 0 ? resultEnd : FindPosNear(item, element);
    if (position < 0) {
        SetEditError(edit_error::kInvalidItem);
        return 0;
    }
    const int32_t inserted = InsertWithRelayout(position, units, records);
    if (inserted <= 0) return 0;
    RefreshDocInfoFieldAt(fieldIndex);
    caret.HideCaret();
    // fieldEnd was measured before the units went in ahead of it, so it moves by their count: with
    // the result ending at 20 and the field at 21, three units put the caret at 24.
    const int32_t after = resultEnd >= 0 ? fieldEnd + inserted : position + inserted;
    NotifyCaretText(caretAfter ? after : GetCaretAreaIndex(caret));
    ReplaceCaretAfterEdit(caret);
    caret.ShowCaret();
    return 1;
}

// Without an edit root or outside single key typing the answer is false, which sends InsertPlain
// down the slow path.
bool CEditParaCursor::IsSameLineInsert(int32_t line, int32_t item) {
    const CEditPublic* root = state_.GetEditRoot();
    if (root == nullptr || !root->IsSingleKeyTyping()) return false;
    SeekPara(line);
    return GetPosInLine(item, -1, false) >= 0 && IsLineExcluded(item) == 0;
}

void CEditParaCursor::RefreshImeContext() {
    if (CEditPublic* root = state_.GetEditRoot()) root->ViewSite().RefreshImeContext();
}

// Without an edit root, insert mode is assumed.
int32_t CEditParaCursor::GetInsertMode() {
    const CEditPublic* root = state_.GetEditRoot();
    return root != nullptr ? root->GetEditSetup().GetInsertMode() : kInsertModeInsert;
}

int32_t CEditParaCursor::GetCaretAreaIndex(CEditCaret& caret) { return IsCaretText(caret) ? caret.GetCharIndex() : -1; }

// The index is remembered before Reposition can change it. The frozen bit is set for the move and
// cleared afterwards only if it was clear before, so a caret that was already frozen stays so.
void CEditParaCursor::ReplaceCaretAfterEdit(CEditCaret& caret) {
    const int32_t remembered = GetCaretAreaIndex(caret);
    const uint32_t frozen = caret.GetState() & caret_state::kFrozen;
    caret.SetStateBits(caret_state::kFrozen);
    static_cast<void>(caret.Reposition());
    if (frozen == 0) caret.ClearStateBits(caret_state::kFrozen);
    // The caret landed before where it was meant to be: the input method's composition window
    // follows it.
    if (caret.GetCharIndex() < remembered) RefreshImeContext();
}

void CEditParaCursor::FlushPendingRelayout(CEditCaret& caret) {
    if (pendingRelayout_.Flush(*this)) ReplaceCaretAfterEdit(caret);
}

// Counts passable elements from the first up to the first that is not. If 1 and 2 are passable and
// 3 is not, the result is 2, whatever element 4 is.
int32_t CEditParaCursor::GetLeadingItemEnd(int32_t item) {
    const int32_t count = GetLineItemCount(item);
    int32_t end = 0;
    while (end < count && IsPassableElement(item, end + 1) != 0) ++end;
    return end;
}

int32_t CEditParaCursor::InsertWithRelayout(int32_t position, std::span<const char16_t> units,
                                            std::span<const CTextAttrRecord> records) {
    return InsertCharsAndAttrs(position, static_cast<int32_t>(units.size()), units.data(), records.data(), true);
}

int32_t CEditParaCursor::InsertNoRelayout(int32_t position, std::span<const char16_t> units,
                                          std::span<const CTextAttrRecord> records) {
    // Read before the insertion, so that the paragraph queued is the one that was current when the
    // call began.
    const int32_t line = GetCurrentPara();
    const int32_t inserted =
        InsertCharsAndAttrs(position, static_cast<int32_t>(units.size()), units.data(), records.data(), false);
    if (inserted > 0) pendingRelayout_.Add(*this, line);
    return inserted;
}

// More than a lookup: for an item beyond the text it may insert spaces through ResolveInsertPos. A
// negative item gives -1.
int32_t CEditParaCursor::FindPosNear(int32_t item, int32_t element, int32_t* padded) {
    if (item < 0) return -1;
    return ResolveInsertPos(item, element, padded);
}

// Tries the exact position, then padding with spaces, then the end of the last item, and gives -1
// if none applies. The padded output is written just when spaces went in, so the caller must set
// it beforehand.
int32_t CEditParaCursor::ResolveInsertPos(int32_t item, int32_t element, int32_t* padded) {
    const int32_t position = GetPosInLine(item, element, false);
    if (position >= 0) return position;
    // The caret stands beyond the line's text: spaces fill the columns up to it first.
    int32_t padAt = -1;
    const int32_t spaces = CountPadSpaces(item, padAt);
    if (spaces > 0) {
        const int32_t line = current_;
        int32_t inMark = 0;
        const int32_t inserted = InsertPadSpaces(padAt, spaces, inMark);
        if (inserted < spaces) return -1;
        if (padded != nullptr) *padded = inMark;
        // The spaces are laid out at once and the caret is told the place behind them: three
        // spaces at 10 give 13, where the units then go.
        static_cast<void>(RelayoutParas(line, line));
        SeekPara(line);
        NotifyCaretText(padAt + inserted);
        return padAt + inserted;
    }
    // An item beyond the line's last: the insertion goes at the end of the last item.
    const int32_t last = GetLastLine(true);
    return last >= 0 && item > last ? GetPosInLine(last, -1, false) : -1;
}

// Gives the number of spaces needed to reach the item, and in position where they go. Position may
// be left unset when the result is 0, so the count must be tested first.
int32_t CEditParaCursor::CountPadSpaces(int32_t item, int32_t& position) {
    // Past the line's last item the caret cannot stand further than one item on.
    item = std::min(item, GetLastLineIndex() + 1);
    if (IsLineValid(item) != 0) return 0;
    int32_t text = item - 1;
    while (text >= 0 && IsLineValid(text) == 0) --text;
    if (text < 0) return 0;
    const int32_t start = GetPosInLine(text, 0, false);
    const int32_t unitClass = UnitClassAt(start);
    const bool endsLine = unitClass == kUnitClassBreak || unitClass == kUnitClassTextEnd;
    // A break or the text's end mark stays after the spaces, and its column is filled too.
    position = endsLine ? start : GetPosInLine(text, -1, false);
    // With text last in item 4 and the caret at item 9, items 5 to 8 need 4 spaces (9 - 4 - 1). If
    // item 4 is a break, its own column is filled too, which makes 5.
    const int32_t spaces = item - text - (endsLine ? 0 : 1);
    return position >= 0 ? spaces : 0;
}

}  // namespace vlk
