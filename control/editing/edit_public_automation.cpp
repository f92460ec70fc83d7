// The IEdit members that type, break and delete text: each clears the edit cursor's result word,
// runs the edit cursor's operation and answers 0 or the result for the stored code.

#include <string_view>

#include "common/macro_string.h"
#include "control/core/shell/automation_helpers.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/field_edit_object.h"
#include "control/editing/macro_step.h"
#include "platform/base/exceptions.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

constexpr int32_t kFieldTextMode = 14;
constexpr int32_t kNormalMode = 1;
// Delete's result when a class-library exception leaves the engine.
constexpr int32_t kExceptionResult = 0x0101000A;
// ClearField's failure.
constexpr int32_t kOtherFailure = 502;
// The symbol members' result: the symbol cannot be resolved or inserted.
constexpr int32_t kSymbolUnresolved = 0x010101F6;

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kFormFeed = 12;
constexpr char16_t kCarriageReturn = 13;

// The length of the piece of `text` that starts at `at`: the run of ordinary units up to a NUL,
// a control unit or a refused unit; a control unit (tab, line feed, form feed, carriage return)
// that stands first is a piece of its own; a refused unit (below 32 but 11 and 16, and U+FFFF)
// or a NUL that stands first gives 0.
size_t PieceLength(std::u16string_view text, size_t at) {
    size_t end = at;
    for (; end < text.size(); ++end) {
        const char16_t unit = text[end];
        if (unit == 0) break;
        if ((unit < 32 && unit != 11 && unit != 16) || unit == 0xFFFF) {
            const bool control = unit == kTab || unit == kLineFeed || unit == kFormFeed || unit == kCarriageReturn;
            if (end == at && control) return 1;
            break;
        }
    }
    return end - at;
}

// Runs `step` `repeats` times after clearing the result word, stopping at the first failure:
// 0 when at least one repetition succeeded, else the edit cursor's result.
template <class Step>
int32_t RepeatEdit(CEditParaCursor& cursor, int32_t repeats, Step step) {
    cursor.ClearError();
    bool any = false;
    for (int32_t i = 0; i < repeats; ++i) {
        if (step() == 0) break;
        any = true;
    }
    return any ? 0 : cursor.GetEditResult();
}

// The most insertions one call runs. Each one lays its paragraph out again, so a host's count
// in the millions would hold the control for hours and grow the text past what memory holds;
// a larger count is refused as a count of 0 is.
constexpr int32_t kMaxInsertRepeats = 32767;

// RepeatEdit for the members that insert.
template <class Step>
int32_t RepeatInsert(CEditParaCursor& cursor, int32_t repeats, Step step) {
    return RepeatEdit(cursor, repeats > kMaxInsertRepeats ? 0 : repeats, step);
}

// One engine call: 0 on success, else the edit cursor's result.
template <class Step>
int32_t EditOnce(CEditParaCursor& cursor, Step step) {
    cursor.ClearError();
    return step() != 0 ? 0 : cursor.GetEditResult();
}

}  // namespace

int32_t CEditPublic::InsertString(std::u16string_view text) {
    CEditParaCursor& cursor = GetEditCursor();
    CEditCaret& caret = GetCaret();
    cursor.ClearError();
    bool ok = true;
    for (size_t at = 0; ok && at < text.size();) {
        const size_t length = PieceLength(text, at);
        if (length == 0) {
            ok = false;
            break;
        }
        switch (text[at]) {
            case kTab: ok = InsertTabKey() != 0; break;
            case kLineFeed: ok = cursor.InsertBreak(caret, CEditParaCursor::kBreakParagraph, nullptr) != 0; break;
            case kFormFeed: ok = cursor.InsertBreak(caret, CEditParaCursor::kBreakPage, nullptr) != 0; break;
            case kCarriageReturn:
                if (at + 1 < text.size() && text[at + 1] == kLineFeed) {
                    ok = cursor.InsertBreak(caret, CEditParaCursor::kBreakParagraph, nullptr) != 0;
                    ++at;
                }
                break;
            default: ok = cursor.InsertTextAtCaret(caret, {text.data() + at, length}) != 0; break;
        }
        at += length;
    }
    // A field input that the text began ends with the typed text given to the field.
    CVireonControl& control = GetControl();
    if (control.GetFunctionMode() == kFieldTextMode) {
        if (auto* input = dynamic_cast<IFieldEditObject*>(caret.GetModeObject())) static_cast<void>(input->EndApply());
        static_cast<void>(control.SetFunctionMode(kNormalMode));
    }
    return ok ? 0 : cursor.GetEditResult();
}

int32_t CEditPublic::InsertTabKey() {
    CEditCaret& caret = GetCaret();
    CMacroStep step;
    int32_t done = 0;
    switch (ClassifyTabContext()) {
        case 1:
            if (GetEditSetup().GetInsertMode() == CEditParaCursor::kInsertModeInsert) {
                done = GetEditCursor().InsertBreak(caret, CEditParaCursor::kBreakTab, &step);
                break;
            }
            [[fallthrough]];
        case 4:
            done = caret.Move(8, CEditCaret::kSelectPlain);
            step.SetMove(1386);
            break;
        case 2:
        case 3:
            done = ControllerSite().JumpToInputField(caret, true);
            step = {1399, 1, 1, 0};
            break;
        default: return 0;
    }
    if (done != 0) step.Record(GetControl());
    return done != 0 ? 1 : 0;
}

int32_t CEditPublic::ShiftTabKey() {
    CEditCaret& caret = GetCaret();
    CMacroStep step;
    int32_t done = 0;
    switch (ClassifyTabContext()) {
        case 1: return 1;
        case 2:
        case 3:
            done = ControllerSite().JumpToInputField(caret, false);
            step = {1399, 1, 2, 0};
            break;
        case 4:
            done = caret.Move(7, CEditCaret::kSelectPlain);
            step.SetMove(1385);
            break;
        default: return 0;
    }
    if (done != 0) step.Record(GetControl());
    return done != 0 ? 1 : 0;
}

int32_t CEditPublic::ClassifyTabContext() {
    CEditCaret& caret = GetCaret();
    CEditParaCursor cursor(GetLayoutState());
    const bool placed = cursor.SelectText(caret.GetTextId()) != 0 && cursor.SeekPara(caret.GetParaIndex()) >= 0;
    const bool keisen = placed && cursor.IsKeisenPara() != 0;
    const int32_t mode = GetControl().GetFunctionMode();
    if (mode == 4 || mode == 5 || mode == 13) return keisen ? 4 : 0;
    if (cursor.IsFieldMode()) return 3;
    if (placed) {
        const int32_t item = caret.GetLineInPara();
        const int32_t count = cursor.GetLineItemCount(item);
        if (cursor.IsLineValid(item) != 0 && count > 0 &&
            CEditParaCursor::ClassifyFieldKind(cursor.FieldKindBefore(item, count), 0) == 1) {
            return 2;
        }
    }
    return keisen ? 4 : 1;
}

void CEditPublic::Insert(CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString text;
    args.GetItem(0)->ToString(text);
    // The runs and breaks of one string are one step for undo.
    const CUndoStepGroup group(GetControl().GetUndoJournal());
    result.SetLong(InsertString(text.View()));
}

void CEditPublic::InsertTab(CMacroArgs& args, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatInsert(cursor, LongArg(args, 0), [&] {
        return cursor.InsertBreak(GetCaret(), CEditParaCursor::kBreakTab, nullptr);
    }));
}

void CEditPublic::InsertReturn(CMacroArgs& args, CMacroValue& result) {
    const int32_t repeats = LongArg(args, 0);
    const int32_t kind = LongArg(args, 1) == 2 ? CEditParaCursor::kBreakSecondReturn : CEditParaCursor::kBreakParagraph;
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatInsert(cursor, repeats, [&] { return cursor.InsertBreak(GetCaret(), kind, nullptr); }));
}

// Mode 1 takes the plain return of the typing path (a paragraph break without a macro step),
// which is the break the members insert anyway; every Mode inserts paragraph breaks.
void CEditPublic::InsertReturnPlain(CMacroArgs& args, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatInsert(cursor, LongArg(args, 0), [&] {
        return cursor.InsertBreak(GetCaret(), CEditParaCursor::kBreakParagraph, nullptr);
    }));
}

void CEditPublic::InsertPageBreak(CMacroArgs& args, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatInsert(cursor, LongArg(args, 0), [&] {
        return cursor.InsertBreak(GetCaret(), CEditParaCursor::kBreakPage, nullptr);
    }));
}

void CEditPublic::ReleasePageBreak(CMacroArgs&, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    cursor.ClearError();
    result.SetBool(cursor.ReleasePageBreakAtCaret(GetCaret()) != 0 ? 1 : 0);
}

void CEditPublic::BackSpace(CMacroArgs& args, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    const int32_t repeats = LongArg(args, 0);
    result.SetLong(EditOnce(cursor, [&] { return cursor.BackspaceAtCaret(GetCaret(), repeats); }));
}

void CEditPublic::Delete(CMacroArgs& args, CMacroValue& result) {
    const int32_t repeats = LongArg(args, 0);
    const int32_t mode = LongArg(args, 1);
    CEditSetup& setup = GetEditSetup();
    // Mode chooses the insert mode for this call only.
    struct InsertModeScope {
        CEditSetup& setup;
        int32_t saved;
        ~InsertModeScope() { setup.SetInsertMode(saved); }
    } scope{setup, setup.GetInsertMode()};
    if (mode == 2) setup.SetInsertMode(0);
    if (mode == 3) setup.SetInsertMode(1);
    CEditParaCursor& cursor = GetEditCursor();
    try {
        result.SetLong(EditOnce(cursor, [&] { return cursor.DeleteAtCaret(GetCaret(), repeats); }));
    } catch (const plat::CException&) {
        result.SetLong(kExceptionResult);
    }
}

void CEditPublic::DeleteLeft(CMacroArgs&, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(EditOnce(cursor, [&] { return cursor.DeleteLineLeft(GetCaret()); }));
}

void CEditPublic::DeleteRight(CMacroArgs&, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(EditOnce(cursor, [&] { return cursor.DeleteLineRight(GetCaret()); }));
}

void CEditPublic::DeleteLine(CMacroArgs& args, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatEdit(cursor, LongArg(args, 0), [&] { return cursor.DeleteCaretLine(GetCaret()); }));
}

void CEditPublic::InsertLine(CMacroArgs& args, CMacroValue& result) {
    const bool before = LongArg(args, 1) != 1;
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(RepeatInsert(cursor, LongArg(args, 0), [&] { return cursor.InsertEmptyLine(GetCaret(), before); }));
}

void CEditPublic::Undelete(CMacroArgs& args, CMacroValue& result) {
    const bool all = LongArg(args, 0) == 2;
    CEditParaCursor& cursor = GetEditCursor();
    result.SetLong(EditOnce(cursor, [&] { return cursor.UndeleteAtCaret(GetCaret(), all); }));
}

// 0, or 502 whatever the cause.
void CEditPublic::ClearField(CMacroArgs&, CMacroValue& result) {
    CEditParaCursor& cursor = GetEditCursor();
    cursor.ClearError();
    result.SetLong(cursor.ClearFieldAtCaret(GetCaret()) != 0 ? 0 : kOtherFailure);
}

// The symbol members need the text library's font descriptions and the record stream's symbol
// mapping, which this engine does not have: no symbol resolves.
void CEditPublic::InsertSymbol(CMacroArgs& args, CMacroValue& result) {
    static_cast<void>(LongArg(args, 0));
    GetEditCursor().ClearError();
    static_cast<void>(LongArg(args, 1));
    result.SetLong(kSymbolUnresolved);
}

void CEditPublic::InsertSymbolByName(CMacroArgs& args, CMacroValue& result) {
    kelto::CMacroString name;
    args.GetItem(0)->ToString(name);
    GetEditCursor().ClearError();
    static_cast<void>(LongArg(args, 1));
    result.SetLong(kSymbolUnresolved);
}

// The index table is not renewed through this member: the call does nothing by design.
void CEditPublic::RenewIndexTable(CMacroArgs&, CMacroValue&) {}

}  // namespace vlk
