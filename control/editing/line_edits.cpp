// The line edits at the caret: the deletion of the caret's line and of its part before or after
// the caret, the empty line, the page break set before the caret's paragraph or released at its
// end, and the emptying of the field at the caret. Their spans are the caret's own steps; each
// empties the undelete buffer.

#include <array>
#include <vector>

#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_error_codes.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_redraw.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// Caret move codes.
constexpr int32_t kMoveRowEnd = 10;
constexpr int32_t kMoveRowStart = 11;
constexpr int32_t kMoveGroupEnd = 13;
constexpr int32_t kMoveGroupStart = 14;
constexpr int32_t kMoveCharForward = 39;

constexpr char16_t kPageBreakUnit = 0x0C;
constexpr char16_t kParagraphBreakUnit = u'\n';
// The end-code type of a table row's plain end (EndCodeOfType).
constexpr int32_t kRowEndType = 1;

// The paragraph-start attributes that DeleteLeft at a line's start removes, in the order it
// looks for them (the indent marker first, then the listed markers), and the most units either
// holds.
constexpr uint16_t kParaStartAttrKeys[] = {38, 36};
constexpr int32_t kParaStartAttrUnits = 64;

}  // namespace

int CEditParaCursor::DeleteLineLeft(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteLineLeftStep, 0);
}

int CEditParaCursor::DeleteLineRight(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteLineRightStep, 0);
}

int CEditParaCursor::DeleteCaretLine(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::DeleteCaretLineStep, 0);
}

int CEditParaCursor::InsertEmptyLine(CEditCaret& caret, bool before) {
    return RunCaretEdit(caret, &CEditParaCursor::InsertEmptyLineStep, before ? 1 : 0);
}

int CEditParaCursor::SetPageBreakAtCaret(CEditCaret& caret, int32_t kind) {
    return RunCaretEdit(caret, &CEditParaCursor::SetPageBreakStep, kind);
}

int CEditParaCursor::ReleasePageBreakAtCaret(CEditCaret& caret) { return SetPageBreakAtCaret(caret, kReleasePageBreak); }

int CEditParaCursor::ClearFieldAtCaret(CEditCaret& caret) {
    return RunCaretEdit(caret, &CEditParaCursor::ClearFieldStep, 0);
}

bool CEditParaCursor::RefusedLineDelete(CEditCaret& caret) {
    const int32_t item = caret.GetLineInPara();
    const int32_t line = caret.GetParaIndex();
    SeekPara(line);
    int32_t atEnd = 0;
    if (CheckLineDelete(item, line, FirstStopElement(item, atEnd)) != 0) return false;
    state_.GetControl().Beep();
    return true;
}

int CEditParaCursor::DeleteLineLeftStep(CEditCaret& caret, int32_t) {
    if (RefusedLineDelete(caret)) return 0;
    if (caret.GetLineInPara() == 0 && caret.GetPosExtra() == 0) return RemoveParaStartAttrAtCaret(caret);
    const int32_t end = caret.GetCharIndex();
    const int32_t start = IndexAfterMoves(caret, {kMoveRowStart}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, end);
}

int CEditParaCursor::RemoveParaStartAttrAtCaret(CEditCaret& caret) {
    if (GetInsertMode() != kInsertModeInsert) return Refuse(edit_error::kParaStartAttribute);
    const int32_t line = caret.GetParaIndex();
    CTextAccessor* text = GetTextAccessor();
    if (SeekPara(line) < 0 || GetGroupFirstPara() != line || text == nullptr) return Refuse(edit_error::kLineNotShown);
    const int32_t start = GetParaStart();
    for (const uint16_t key : kParaStartAttrKeys) {
        std::array<char16_t, kParaStartAttrUnits> values{};
        int32_t count = 0;
        if (text->GetAttrValue(start, key, values.data(), kParaStartAttrUnits, count) == 0 || count <= 0) continue;
        undelete_.Clear();
        if (RemoveParaAttrValue(key, true) == 0) return Refuse(edit_error::kRemovalFailed);
        NotifyCaretText(caret.GetCharIndex());
        ReplaceCaretAfterEdit(caret);
        return 1;
    }
    return Refuse(edit_error::kLineNotShown);
}

int CEditParaCursor::DeleteLineRightStep(CEditCaret& caret, int32_t) {
    if (RefusedLineDelete(caret)) return 0;
    const int32_t start = caret.GetCharIndex();
    const int32_t end = IndexAfterMoves(caret, {kMoveRowEnd}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, start);
}

int CEditParaCursor::DeleteCaretLineStep(CEditCaret& caret, int32_t) {
    // A whole line would need a deletion mark across its break: correction mode refuses it.
    if (IsCorrectionMode()) {
        state_.GetControl().Beep();
        return Refuse(edit_error::kCorrectionRefused);
    }
    if (CheckDeleteLine(caret.GetParaIndex(), static_cast<uint16_t>(caret.GetTextId())) == 0) {
        state_.GetControl().Beep();
        return 0;
    }
    const int32_t origin = caret.GetCharIndex();
    const int32_t start = IndexAfterMoves(caret, {kMoveRowStart}, 1);
    // The line's end, then one step on: past its break to the next line's start (on the last
    // line the step finds nothing and the span ends with the line).
    const int32_t end = IndexAfterMoves(caret, {kMoveRowEnd, kMoveCharForward}, 1);
    return DeleteSpan(caret, start, end, kNotKept, edit_error::kLineNotShown, origin);
}

int CEditParaCursor::InsertEmptyLineStep(CEditCaret& caret, int32_t before) {
    if (IsFieldMode()) {
        state_.GetControl().Beep();
        return Refuse(edit_error::kNeverInFieldMode);
    }
    CTextAccessor* text = GetTextAccessor();
    const int32_t origin = caret.GetCharIndex();
    const int32_t at = IndexAfterMoves(caret, {before != 0 ? kMoveGroupStart : kMoveGroupEnd}, 1);
    const int32_t line = SeekCharIndex(at);
    if (line < 0 || text == nullptr) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        return Refuse(edit_error::kLineUnavailable);
    }
    SeekPara(GetGroupFirstPara());
    const int32_t paraStart = GetParaStart();
    SeekPara(line);
    undelete_.Clear();
    // The new paragraph starts at a paragraph's start: the view is told before, and may scroll
    // the lines below instead of repainting them.
    CEditRedrawHints hints{};
    hints.FullLines = 1;
    hints.RedrawToEnd = 1;
    hints.ParagraphView = kParagraphViewScroll;
    CEditRedrawTracker tracker;
    tracker.Begin(*this, line, -1, hints, pendingRelayout_.HasPending());
    CJoinNoticeScope notice(*this);
    const int32_t inserted = InsertBreakRun(at, paraStart, kBreakParagraph, 1, 0);
    if (inserted <= 0) {
        static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
        return Refuse(edit_error::kInvalidItem);
    }
    static_cast<void>(RelayoutParas(line, -1));
    // The caret keeps its place in its text, which moved on when the line went in before it.
    NotifyCaretText(before != 0 ? origin + inserted : origin);
    ReplaceCaretAfterEdit(caret);
    SeekPara(line);
    notice.HandToRedraw();
    tracker.Finish(*this, hints, line, -1);
    return 1;
}

int CEditParaCursor::SetPageBreakStep(CEditCaret& caret, int32_t kind) {
    const int32_t item = caret.GetLineInPara();
    const int32_t line = caret.GetParaIndex();
    const int32_t origin = caret.GetCharIndex();
    if (CheckPosition(-1, line, 0, 1) == 0 || RefusedOutsideInputField(item, line)) {
        state_.GetControl().Beep();
        return 0;
    }
    SeekPara(line);
    const bool keisen = IsKeisenPara() != 0;
    // Release: the break that ends the caret's paragraph; set: the one that ends the paragraph
    // before it, or a new one before the text's first paragraph.
    int32_t at = kind == kReleasePageBreak ? IndexAfterMoves(caret, {kMoveGroupEnd}, 1)
                                           : IndexAfterMoves(caret, {kMoveGroupStart}, 1) - 1;
    static_cast<void>(caret.MoveToCharIndex(origin, 0, 0));
    // A table row has no stop before its end: the row's break ends the line of its last stop.
    if (kind == kReleasePageBreak && keisen && BreakCodeAt(at) == 0 && SeekCharIndex(at) >= 0) {
        at = GetParaStart() + GetParaLength() - 1;
    }
    if (kind == kReleasePageBreak && !keisen && BreakCodeAt(at) != kPageBreakUnit) {
        state_.GetControl().Beep();
        return Refuse(edit_error::kPageBreakRefused);
    }
    undelete_.Clear();
    int32_t shift = 0;
    if (at < 0) {
        SeekPara(line);
        if (InsertCharsWithRecord(0, 1, &kPageBreakUnit, CTextAttrRecord{}, true) != 1) {
            return Refuse(edit_error::kRemovalFailed);
        }
        shift = 1;
    } else {
        // The break keeps its record; only its code changes.
        // A table row's released break ends the row again, as a row's own end code.
        const char16_t released = keisen ? EndCodeOfType(kRowEndType) : kParagraphBreakUnit;
        const char16_t code = kind == kReleasePageBreak ? released : kPageBreakUnit;
        const int32_t breakLine = SeekCharIndex(at);
        if (breakLine < 0 || BreakCodeAt(at) == 0) return Refuse(edit_error::kPageBreakRefused);
        if (OverwriteChars(at, 1, &code, false) != 1) return Refuse(edit_error::kRemovalFailed);
        static_cast<void>(RelayoutParas(breakLine, breakLine + 1));
    }
    NotifyCaretText(origin + shift);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

bool CEditParaCursor::RefusedOutsideInputField(int32_t item, int32_t line) {
    if (!IsFieldMode()) return false;
    SeekPara(line);
    int32_t atEnd = 0;
    if (IsInInputField(item, FirstStopElement(item, atEnd))) return false;
    SetEditError(edit_error::kOutsideInputField);
    return true;
}

int CEditParaCursor::ClearFieldStep(CEditCaret& caret, int32_t) {
    CTextAccessor* text = GetTextAccessor();
    CTextFieldAccess* fields = text != nullptr ? text->GetFieldAccess() : nullptr;
    const int32_t at = caret.GetCharIndex();
    int32_t field = fields != nullptr ? fields->FindFieldOfParamText(at) : -1;
    if (field < 0 && fields != nullptr) field = fields->FindFieldEndingAt(at, 0);
    const int32_t param = field >= 0 ? fields->SkipFieldHeader(field) : -1;
    uint16_t flags = 0;
    if (param < 0 || fields->GetParamFlags(param, flags) == 0) return Refuse(edit_error::kInvalidItem);
    const uint16_t key = fields->GetParamKey(param);
    const int32_t line = SeekCharIndex(field);
    if (line < 0) return Refuse(edit_error::kLineUnavailable);
    undelete_.Clear();
    int32_t change = 0;
    if (SetFieldParamText(field, u"", 0, key, flags, change, false) == 0) return Refuse(edit_error::kRemovalFailed);
    static_cast<void>(RelayoutParas(line, -1));
    const int32_t length = fields->GetFieldCodeLength(field);
    NotifyCaretText(length > 0 ? field + length : field);
    ReplaceCaretAfterEdit(caret);
    return 1;
}

}  // namespace vlk
