// Delete, BackSpace and Undelete at the caret. An element is what one caret step passes over
// (a character, a whole in-text item, a line's break), so that a deletion removes exactly what
// the arrow keys step over. Each element is checked before it goes; in insert mode it is removed
// and kept in the undelete buffer, in overwrite mode it becomes a space with its record, in the
// third insert mode nothing changes.

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_bracket.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_redraw.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

// Caret move codes.
constexpr int32_t kMoveCharForward = 39;
constexpr int32_t kMoveCharBack = 40;

// Function mode 6 selects frames.
constexpr int32_t kFrameSelectMode = 6;
// The frame unit's stages of a running operation (move, resize, zoom, duplicate once or
// several times) and its sub-mode in which the frame selection takes no command.
constexpr int32_t kFirstFrameOperationStage = 2;
constexpr int32_t kLastFrameOperationStage = 6;
constexpr int32_t kFrameSubMode3 = 3;

constexpr char16_t kSpace = u' ';
constexpr char16_t kParagraphBreak = u'\n';
// Character classes of plain units (ClassifyCode): 0 ordinary, above it control codes (control,
// tab, break, the text's end).
constexpr int32_t kClassOrdinary = 0;
constexpr int32_t kClassTab = 2;

// Characters and tabs taken out leave the paragraphs as they were: only the changed paragraph's
// lines are built again, and the rest of its paper keeps its build. Anything else (a break, an
// item) lays the text out again from the paragraph on.
bool KeepsParagraphs(const std::vector<char16_t>& units) {
    return std::all_of(units.begin(), units.end(), [](char16_t unit) {
        const int32_t cls = ClassifyCode(unit);
        return cls == kClassOrdinary || cls == kClassTab;
    });
}

// Characters, tabs and paragraph breaks taken out leave every paragraph after the joined one as
// it was.
bool JoinsParagraphsOnly(const std::vector<char16_t>& units) {
    return std::all_of(units.begin(), units.end(), [](char16_t unit) {
        const int32_t cls = ClassifyCode(unit);
        return cls == kClassOrdinary || cls == kClassTab || unit == kParagraphBreak;
    });
}

bool HoldsBreak(const std::vector<char16_t>& units) {
    return std::any_of(units.begin(), units.end(), [](char16_t unit) { return ClassifyCode(unit) == kCodeClassBreak; });
}

}  // namespace

int CEditParaCursor::DeleteAtCaret(CEditCaret& caret, int32_t count) {
    if (state_.GetControl().GetFunctionMode() == kFrameSelectMode) return DeleteSelectedFrames();
    return RunCaretEdit(caret, &CEditParaCursor::DeleteForwardStep, count);
}

int CEditParaCursor::DeleteSelectedFrames() {
    FlushTypeAhead();
    // A document that refuses editing, and a frame operation under way, keep the frames.
    CEditPublic* root = state_.GetEditRoot();
    if (root == nullptr || IsEditingDisapproved()) return 0;
    IEditControllerSite& site = root->ControllerSite();
    const int32_t stage = site.FrameStage();
    if ((stage >= kFirstFrameOperationStage && stage <= kLastFrameOperationStage) || site.FrameSubMode() == kFrameSubMode3) {
        return 0;
    }
    return site.DeleteSelectedFrames();
}

int CEditParaCursor::BackspaceAtCaret(CEditCaret& caret, int32_t count) {
    return RunCaretEdit(caret, &CEditParaCursor::BackspaceStep, count);
}

int CEditParaCursor::UndeleteAtCaret(CEditCaret& caret, bool all) {
    FlushTypeAhead();
    if (undelete_.IsEmpty()) {
        SetEditError(edit_error::kUndeleteEmpty);
        return 0;
    }
    return RunCaretEdit(caret, &CEditParaCursor::UndeleteStep, all ? 1 : 0);
}

int CEditParaCursor::RunCaretEdit(CEditCaret& caret, CaretEditStep step, int32_t value) {
    FlushTypeAhead();
    if (CheckEditingAllowed() == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    const CEditBracket bracket(state_);
    try {
        if (PrepareCaret(caret) == 0) return 0;
        if (caret.GetCharIndex() < 0 || !IsCaretText(caret)) {
            SetEditError(edit_error::kCaretTextUnavailable);
            return 0;
        }
        if (IsEditingDisapproved()) {
            SetEditError(edit_error::kEditingDisapproved);
            state_.GetControl().Beep();
            return 0;
        }
        // The step opens while the caret stands where the edit began: an undo puts it back
        // there. A step that then changes nothing stays empty, and the journal drops it.
        StoreUndoForEdit();
        return (this->*step)(caret, value);
    } catch (const plat::CException&) {
        SetEditError(edit_error::kLineUnavailable);
    } catch (const std::bad_alloc&) {
        SetEditError(edit_error::kNoMemory);
    }
    return 0;
}

int32_t CEditParaCursor::IndexAfterMoves(CEditCaret& caret, std::initializer_list<int32_t> codes, int32_t count) {
    for (const int32_t code : codes) {
        bool stalled = false;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t before = caret.GetCharIndex();
            if (caret.Move(code, CEditCaret::kSelectPlain) == 0) break;
            // A wrapped line's end and the next line's start are one place: that step moved
            // nothing and does not count (a second such step in a row ends the walk).
            if (caret.GetCharIndex() == before) {
                if (stalled) break;
                stalled = true;
                --i;
            } else {
                stalled = false;
            }
        }
    }
    return caret.GetCharIndex();
}

int CEditParaCursor::RemoveSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode) {
    if (end <= start || start < 0) {
        SetEditError(emptyCode);
        return 0;
    }
    const int32_t line = SeekCharIndex(start);
    CTextAccessor* text = GetTextAccessor();
    if (line < 0 || text == nullptr || end > text->GetLength()) {
        SetEditError(edit_error::kLineUnavailable);
        return 0;
    }
    if (direction != kNotKept) static_cast<void>(TakeNextParaAttributes(start, end));
    const int32_t count = end - start;
    std::vector<char16_t> units(static_cast<size_t>(count));
    std::vector<CTextAttrRecord> records(static_cast<size_t>(count));
    const bool read = text->GetCharsAndAttrs(start, count, units.data(), records.data()) == count;
    const int32_t lengthBefore = text->GetLength();
    // A removed break joins two paragraphs: the view is told before (its join notice), and the
    // editing controller may take the view's update of the joined paragraph over, else the lines
    // from the join on are redrawn.
    CEditRedrawHints hints{};
    std::optional<CEditRedrawTracker> joinTracker;
    std::optional<CJoinNoticeScope> joinNotice;
    if (read && HoldsBreak(units)) {
        hints.FullLines = 1;
        hints.RedrawToEnd = 1;
        hints.ParagraphView = kParagraphViewJoin;
        joinTracker.emplace();
        joinTracker->Begin(*this, line, -1, hints, pendingRelayout_.HasPending());
        joinNotice.emplace(*this);
    }
    if (DeleteElements(start, count) == 0) {
        SetEditError(edit_error::kRemovalFailed);
        return 0;
    }
    // Only a run that went whole can come back whole.
    if (direction == kNotKept || !read || lengthBefore - text->GetLength() != count ||
        !undelete_.Push(units, records, direction)) {
        undelete_.Clear();
    }
    RelayoutAfterRemoval(line, !read                     ? RemovalReach::kOnward
                               : KeepsParagraphs(units)    ? RemovalReach::kOwnParagraph
                               : JoinsParagraphsOnly(units) ? RemovalReach::kJoinedParagraphs
                                                            : RemovalReach::kOnward);
    NotifyCaretText(start);
    ReplaceCaretAfterEdit(caret);
    if (joinTracker) {
        SeekPara(line);
        joinNotice->HandToRedraw();
        joinTracker->Finish(*this, hints, line, -1);
    }
    return 1;
}

bool CEditParaCursor::TakeNextParaAttributes(int32_t& start, int32_t& end) {
    const int32_t lineStart = GetParaStart();
    int32_t length = 0;
    int32_t unitClass = 0;
    if (lineStart < 0 || lineStart > start || ClassifyItemAt(start, length, unitClass) != -1 ||
        unitClass != kCodeClassBreak || length < 1) {
        return false;
    }
    const int32_t breakEnd = start + length;
    if (breakEnd >= end || !HoldsOnlyAttrBlocks(breakEnd, end) || !HoldsOnlyAttrBlocks(lineStart, start)) return false;
    start = lineStart;
    end = breakEnd;
    return true;
}

bool CEditParaCursor::HoldsOnlyAttrBlocks(int32_t from, int32_t to) {
    for (int32_t at = from; at < to;) {
        int32_t length = 0;
        int32_t unitClass = 0;
        if (ClassifyItemAt(at, length, unitClass) != item_type::kAttrBlock || length < 1) return false;
        at += length;
    }
    return true;
}

int CEditParaCursor::DeleteSpan(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t emptyCode,
                                int32_t origin) {
    const int result = RemoveSpan(caret, start, end, direction, emptyCode);
    if (result == 0) static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
    return result;
}

int CEditParaCursor::TakeSelectionFirst(CEditCaret& caret, int32_t& count) {
    if (count < 1) {
        SetEditError(edit_error::kElementOutOfRange);
        return 0;
    }
    if (!caret.HasSelectionToReplace(0)) return -1;
    if (ClearSelectionForEdit(caret) == 0) return 0;
    if (--count == 0) return 1;
    return PrepareCaret(caret) == 0 ? 0 : -1;
}

int CEditParaCursor::DeleteForwardStep(CEditCaret& caret, int32_t count) {
    return DeleteElementsAtCaret(caret, count, kDirectionDelete);
}

int CEditParaCursor::BackspaceStep(CEditCaret& caret, int32_t count) {
    return DeleteElementsAtCaret(caret, count, kDirectionBackspace);
}

int CEditParaCursor::DeleteElementsAtCaret(CEditCaret& caret, int32_t count, int32_t direction) {
    if (const int ended = TakeSelectionFirst(caret, count); ended >= 0) return ended;
    SeekPara(caret.GetParaIndex());
    if (direction == kDirectionBackspace && state_.GetControl().GetFunctionMode() != kFieldInputMode &&
        !IsNotValueField(caret.GetLineInPara(), caret.GetPosExtra())) {
        return DeleteInField(caret, count);
    }
    if (int released = 0; ReleasesRowBreak(caret, direction, released)) return released;
    if (IsCorrectionMode()) return DeleteWithCorrection(caret, count, direction);
    // Field mode outside an input field refuses before the caret steps to the element.
    SeekPara(caret.GetParaIndex());
    if (IsFieldMode() && !IsInInputField(caret.GetLineInPara(), caret.GetPosExtra())) {
        state_.GetControl().Beep();
        return Refuse(edit_error::kOutsideInputField);
    }
    SeekPara(caret.GetParaIndex());
    if (IsKeisenPara() != 0) return DeleteInKeisen(caret, count, direction);
    int32_t done = 0;
    for (; done < count; ++done) {
        if (DeleteOneElement(caret, direction) == 0) break;
        // In the third insert mode nothing changes: one checked element answers for all.
        if (GetInsertMode() == kInsertModeNeither) return 1;
    }
    return done > 0 ? 1 : 0;
}

int CEditParaCursor::DeleteWithCorrection(CEditCaret& caret, int32_t count, int32_t direction) {
    const bool backward = direction == kDirectionBackspace;
    int32_t done = 0;
    for (; done < count; ++done) {
        const int32_t origin = caret.GetCharIndex();
        const int32_t reached = IndexAfterMoves(caret, {backward ? kMoveCharBack : kMoveCharForward}, 1);
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        const int32_t start = backward ? reached : origin;
        const int32_t end = backward ? origin : reached;
        if (end <= start) {
            SetEditError(backward ? edit_error::kNothingBefore : edit_error::kElementOutOfRange);
            break;
        }
        int32_t caretIndex = -1;
        if (MarkSpanDeleted(start, end - start, backward, caretIndex) == 0) break;
        NotifyCaretText(caretIndex);
        ReplaceCaretAfterEdit(caret);
    }
    return done > 0 ? 1 : 0;
}

int CEditParaCursor::DeleteOneElement(CEditCaret& caret, int32_t direction) {
    const int32_t origin = caret.GetCharIndex();
    int32_t start = origin;
    int32_t end = origin;
    if (direction == kDirectionDelete) {
        // The element after the caret belongs to the caret's own item. An item of its line that
        // is no usable place (a ruled-line row's line whose items the layout gives no text
        // positions) refuses, as the element's check would: the caret's step would otherwise
        // run on from the caret's character index into the next line's text.
        SeekPara(caret.GetParaIndex());
        const int32_t caretItem = caret.GetLineInPara();
        if (caretItem >= 0 && caretItem <= GetLastLineIndex() && IsLineValid(caretItem) == 0) {
            state_.GetControl().Beep();
            return Refuse(edit_error::kInvalidItem);
        }
        end = IndexAfterMoves(caret, {kMoveCharForward}, 1);
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        if (end <= start) return Refuse(edit_error::kElementOutOfRange);
    } else {
        start = IndexAfterMoves(caret, {kMoveCharBack}, 1);
        // At the start of a line that wraps, the caret's step may stop at the end of the line
        // before, which is the same place: the plain character before is the element then.
        if (start >= end && origin > 0 && UnitClassAt(origin - 1) == kClassOrdinary) {
            start = origin - 1;
            static_cast<void>(caret.MoveToCharIndex(start, 0, 0));
        }
        // Fields that take no place on the line before the paragraph's first stop have no caret
        // stop of their own: with no step back, the nearest of them is the element.
        if (start >= end && SeekCharIndex(origin) >= 0 && HoldsField(GetParaStart(), origin)) start = GetParaStart();
        if (start >= end) return Refuse(edit_error::kNothingBefore);
    }
    const int32_t reached = start;
    NarrowToOneElement(start, end, direction);
    if (start != reached) static_cast<void>(caret.MoveToCharIndex(start, 0, 0));
    // The caret stands before the element now: its item, line and element name it, unless it
    // stands past the last item of a line that wraps (the element is then the next line's).
    int32_t item = caret.GetLineInPara();
    int32_t line = caret.GetParaIndex();
    int32_t element = caret.GetPosExtra();
    SeekPara(line);
    if (IsLineValid(item) == 0) {
        line = SeekCharIndex(start);
        item = line >= 0 ? FindLine(start, false, true) : -1;
        element = 0;
    }
    const int checked = CheckDelete(item, line, element, start, end, true);
    if (checked <= 0) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        // A refusal beeps; a deletion the host declined ends quietly.
        if (checked == 0) state_.GetControl().Beep();
        return 0;
    }
    switch (GetInsertMode()) {
        case kInsertModeInsert: return DeleteSpan(caret, start, end, direction, edit_error::kElementOutOfRange, origin);
        case kInsertModeOverwrite: return BlankElement(caret, start, end, direction, origin);
        default: static_cast<void>(caret.MoveToCharIndex(origin, 0, 0)); return 1;
    }
}

void CEditParaCursor::NarrowToOneElement(int32_t& start, int32_t& end, int32_t direction) {
    // Fields that take no place on the line lie between two caret stops with the element
    // before them: Delete takes the first element of the span, BackSpace the field nearest the
    // caret, each one field at a time.
    int32_t length = 0;
    int32_t unitClass = 0;
    if (ClassifyItemAt(start, length, unitClass) == item_type::kField && direction == kDirectionDelete) {
        if (length > 0 && start + length < end) end = start + length;
        return;
    }
    for (int32_t at = start + std::max(length, 1); at < end; at += std::max(length, 1)) {
        const int32_t type = ClassifyItemAt(at, length, unitClass);
        // A table row's end within the span (no stop of its own before it): Delete takes the
        // item and leaves the row's end; BackSpace reaches the row's end alone, which its check
        // keeps.
        if (type == -1 && unitClass == kCodeClassBreak) {
            if (direction == kDirectionDelete) {
                end = at;
                return;
            }
            start = at;
            continue;
        }
        if (type != item_type::kField) continue;
        if (direction == kDirectionDelete) {
            end = at;
            return;
        }
        start = at;
    }
}

bool CEditParaCursor::HoldsField(int32_t from, int32_t to) {
    for (int32_t at = from; at < to;) {
        int32_t length = 0;
        int32_t unitClass = 0;
        if (ClassifyItemAt(at, length, unitClass) == item_type::kField) return true;
        at += std::max(length, 1);
    }
    return false;
}

int CEditParaCursor::BlankElement(CEditCaret& caret, int32_t start, int32_t end, int32_t direction, int32_t origin) {
    CTextAccessor* text = GetTextAccessor();
    CTextAttrRecord record{};
    if (SeekCharIndex(start) < 0 || text == nullptr || text->GetCharAttrs(start, 1, &record) != 1) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        return Refuse(edit_error::kLineUnavailable);
    }
    const int32_t lengthBefore = text->GetLength();
    const int32_t line = current_;
    const bool row = rowRelayout_ != RowRelayout::kPlain;
    if (OverwriteElement(start, kSpace, record, !row) == 0) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        SetEditError(edit_error::kFixedBreak);
        return 0;
    }
    if (row) static_cast<void>(RelayoutParasKeisen(line, line));
    undelete_.Clear();
    // Delete goes on past the spaces, BackSpace stays before them.
    NotifyCaretText(direction == kDirectionDelete ? end + text->GetLength() - lengthBefore : start);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

int CEditParaCursor::UndeleteStep(CEditCaret& caret, int32_t all) {
    if (GetInsertMode() != kInsertModeInsert) return Refuse(edit_error::kUndeleteInsertMode);
    const int32_t item = caret.GetLineInPara();
    const int32_t line = caret.GetParaIndex();
    SeekPara(line);
    int32_t atEnd = 0;
    const int32_t element = FirstStopElement(item, atEnd);
    if (CheckInsert(item, line, element) == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    // Inside an item or in correction mode, a restored control code would cut the text there.
    const bool plainOnly = element > 0 || IsCorrectionMode();
    std::vector<char16_t> units;
    std::vector<CTextAttrRecord> records;
    int32_t before = 0;
    if (all != 0) {
        undelete_.RestoreAll(units, records, before);
        if (plainOnly) BlankControlCodes(units);
    } else {
        int32_t direction = kDirectionDelete;
        if (!undelete_.PeekLast(units, records, direction)) return Refuse(edit_error::kUndeleteEmpty);
        if (plainOnly && !units.empty() && ClassifyCode(units.front()) != kClassOrdinary) return 0;
        before = direction == kDirectionBackspace ? static_cast<int32_t>(units.size()) : 0;
    }
    int32_t position = caret.GetCharIndex();
    const int32_t at = SeekCharIndex(position);
    if (at < 0) return Refuse(edit_error::kLineUnavailable);
    // A run that ends with a break goes in before the attribute blocks that start the caret's
    // paragraph: they stay with the text after them.
    if (!units.empty() && ClassifyCode(units.back()) == kCodeClassBreak && HoldsOnlyAttrBlocks(GetParaStart(), position)) {
        position = GetParaStart();
    }
    const auto count = static_cast<int32_t>(units.size());
    if (count <= 0) return Refuse(edit_error::kUndeleteEmpty);
    if (InsertCharsAndAttrs(position, count, units.data(), records.data(), false) != count) {
        return Refuse(edit_error::kRemovalFailed);
    }
    // The runs leave the buffer only once they are back in the text.
    if (all != 0) {
        undelete_.Clear();
    } else {
        undelete_.DropLast();
    }
    // As with typed text, the lines from the insertion's line on are built again until they meet
    // the old lines; the rest of the paper keeps its build.
    static_cast<void>(RelayoutParas(at, at));
    NotifyCaretText(position + before);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

void CEditParaCursor::BlankControlCodes(std::vector<char16_t>& units) {
    const std::u16string_view view(units.data(), units.size());
    for (size_t at = 0; at < units.size();) {
        int32_t length = 0;
        if (ParseItemCode(view.substr(at), length) >= 0 && length > 0) {
            at += static_cast<size_t>(length);  // an in-text item stays whole
            continue;
        }
        if (ClassifyCode(units[at]) != kClassOrdinary) units[at] = kSpace;
        ++at;
    }
}

}  // namespace vlk
