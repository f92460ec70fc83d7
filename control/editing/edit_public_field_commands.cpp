// The IEdit field commands: each runs at the caret through the field commands that the
// document site offers, as one undo step.

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_field_commands.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/edit_range.h"
#include "control/editing/text_pos.h"

namespace vlk {

namespace {

using kelto::CMacroArgs;
using kelto::CMacroValue;

// The commands run in function modes 0 and 1 only.
bool InCommandMode(const CVireonControl& control) {
    const int32_t mode = control.GetFunctionMode();
    return mode == 0 || mode == 1;
}

IEditFieldCommands& CommandsOrRaise(CEditPublic& edit) {
    IEditFieldCommands* commands = edit.DocumentSite().FieldCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

// The caret's position once the caret stands where it says; false when it cannot be had.
bool CaretPosition(CEditPublic& edit, CTextPos& position) {
    if (edit.GetEditCursor().PrepareCaret(edit.GetCaret()) == 0) return false;
    edit.GetCaret().CopyPos(position);
    return true;
}

// Every listed range follows what the command changed (out of memory they stay as they are);
// then the command's answer.
void Report(CEditPublic& edit, const IEditFieldCommands::Outcome& outcome, CMacroValue& result) {
    static_cast<void>(edit.GetRanges().UpdateAfterEdit(nullptr));
    if (outcome.refusal != 0) edit.GetControl().SetLastError(outcome.refusal);
    result.SetBool(outcome.done != 0 ? 1 : 0);
}

// A date, time or document-information field command at the caret.
void RunValueField(CEditPublic& edit, IEditFieldCommands::ValueFieldCommand command, const CMacroArgs& args,
                   CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(edit);
    CTextPos position;
    if (!InCommandMode(edit.GetControl()) || !CaretPosition(edit, position)) {
        result.SetBool(0);
        return;
    }
    Report(edit, commands.RunValueFieldCommand(edit, position, command, args), result);
}

// A command over the span of the caret's position alone.
void RunAtCaret(CEditPublic& edit, CMacroValue& result,
                IEditFieldCommands::Outcome (IEditFieldCommands::*command)(CEditPublic&,
                                                                          const IEditFieldCommands::Span&)) {
    IEditFieldCommands& commands = CommandsOrRaise(edit);
    IEditFieldCommands::Span span;
    if (!InCommandMode(edit.GetControl()) || !CaretPosition(edit, span.start)) {
        result.SetBool(0);
        return;
    }
    span.end = span.start.CharIndex;
    Report(edit, (commands.*command)(edit, span), result);
}

using Command = IEditFieldCommands::ValueFieldCommand;

}  // namespace

void CEditPublic::InsertDateField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertDate, args, result);
}

void CEditPublic::InsertTimeField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertTime, args, result);
}

void CEditPublic::InsertDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kInsertDocumentInfo, args, result);
}

void CEditPublic::ChangeDateField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeDate, args, result);
}

void CEditPublic::ChangeTimeField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeTime, args, result);
}

void CEditPublic::ChangeDocumentInfoField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeDocumentInfo, args, result);
}

void CEditPublic::ChangeCharacterField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeCharacter, args, result);
}

void CEditPublic::ChangeNumeralField(CMacroArgs& args, CMacroValue& result) {
    RunValueField(*this, Command::kChangeNumeral, args, result);
}

void CEditPublic::CancelRuby(CMacroArgs&, CMacroValue& result) {
    RunAtCaret(*this, result, &IEditFieldCommands::CancelRuby);
}

void CEditPublic::CancelEvenlySpacing(CMacroArgs&, CMacroValue& result) {
    RunAtCaret(*this, result, &IEditFieldCommands::CancelEvenSpacing);
}

void CEditPublic::CancelField(CMacroArgs&, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    CTextPos position;
    if (!InCommandMode(GetControl()) || !CaretPosition(*this, position)) {
        result.SetBool(0);
        return;
    }
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    Report(*this, commands.CancelField(*this, position), result);
}

void CEditPublic::InsertMemoField(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    kelto::CMacroString caption, kindName;
    args.GetItem(0)->ToString(caption);
    args.GetItem(1)->ToString(kindName);
    const CMacroValue& value = *args.GetItem(2);
    // A value the field cannot keep is refused before anything changes.
    if (!commands.CanKeepMemoValue(value)) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    CTextPos position;
    if (!InCommandMode(GetControl()) || !CaretPosition(*this, position)) {
        result.SetBool(0);
        return;
    }
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    Report(*this, commands.InsertMemoField(*this, position, caption.View(), kindName.View(), value), result);
}

void CEditPublic::InsertVariableSpace(CMacroArgs& args, CMacroValue& result) {
    IEditFieldCommands& commands = CommandsOrRaise(*this);
    CTextPos position;
    if (!InCommandMode(GetControl()) || !CaretPosition(*this, position)) {
        result.SetBool(0);
        return;
    }
    Report(*this, commands.InsertVariableSpace(*this, position, args), result);
}

}  // namespace vlk
