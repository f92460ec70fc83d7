// The IEdit hyperlink members: a hyperlink put at the caret, and the one at the caret turned
// into its caption. The field work is done by the document's hyperlink commands.

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/command_places.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_hyperlink_commands.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

// Callers get a reference they need not test. That relies on the raise leaving the function,
// because the dereference after it has no other guard.
IEditHyperlinkCommands& HyperlinkCommandsOrRaise(CEditPublic& edit) {
    IEditHyperlinkCommands* commands = edit.DocumentSite().HyperlinkCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

}  // namespace

// Items 0 to 2 are read without a count check, so the caller must supply all three arguments.
void CEditPublic::InsertHyperlink(CMacroArgs& args, CMacroValue& result) {
    IEditHyperlinkCommands& commands = HyperlinkCommandsOrRaise(*this);
    kelto::CMacroString caption, address, subAddress;
    args.GetItem(0)->ToString(caption);
    args.GetItem(1)->ToString(address);
    args.GetItem(2)->ToString(subAddress);
    // An empty caption ends the call with result left as it came in, whereas the refusal below
    // sets it to false.
    if (caption.View().empty()) return;
    CEditCaret& caret = GetCaret();
    if (!InCommandMode(GetControl()) || GetEditCursor().PrepareCaret(caret) == 0) {
        result.SetBool(false);
        return;
    }
    // Stored after the checks, so a refused call adds no step, and before the edit changes the
    // text. Without a journal the edit still goes ahead.
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    const CTextPos position = caret.GetPosition();
    result.SetBool(commands.InsertHyperlink(*this, position, caption.View(), address.View(), subAddress.View()) == 1);
}

// Follows the same order as InsertHyperlink, but reads no arguments: the prepared caret alone
// picks the hyperlink.
void CEditPublic::CancelHyperlink(CMacroArgs&, CMacroValue& result) {
    IEditHyperlinkCommands& commands = HyperlinkCommandsOrRaise(*this);
    CEditCaret& caret = GetCaret();
    if (!InCommandMode(GetControl()) || GetEditCursor().PrepareCaret(caret) == 0) {
        result.SetBool(false);
        return;
    }
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    const CTextPos position = caret.GetPosition();
    // When no hyperlink is there the command returns 0 and result becomes false, with
    // StoreUndoStep already called.
    result.SetBool(commands.CancelHyperlink(*this, position) == 1);
}

}  // namespace vlk
