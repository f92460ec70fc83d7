// The IEdit comment members: a note anchored at the caret, and the note at the caret removed.
// The place is checked here; the note and its field are made by the document's note commands.

#include <algorithm>
#include <string_view>

#include "common/macro_string.h"
#include "common/runtime/macro_error.h"
#include "control/core/shell/undo_journal.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_caret.h"
#include "control/editing/edit_document_site.h"
#include "control/editing/edit_note_commands.h"
#include "control/editing/edit_para_cursor.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_table.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

using kelto::CMacroArgs;
using kelto::CMacroValue;

namespace {

namespace comment_refusal {
inline constexpr int32_t kHeaderFooter = 0x01010FFE;
inline constexpr int32_t kLayoutBox = 0x01011002;
inline constexpr int32_t kOtherText = 0x01010FFF;
inline constexpr int32_t kRuledLine = 0x01010FFD;
inline constexpr int32_t kLineRefuses = 0x01010FFC;
}  // namespace comment_refusal

constexpr int32_t kCommentFailure = 0x01010001;
// The units of the comment and the annotator's name that a note keeps.
constexpr size_t kCommentTextUnits = 511;
constexpr size_t kAnnotatorUnits = 64;

// Raises the macro error instead of returning null, so callers use the reference without a check.
IEditNoteCommands& NoteCommandsOrRaise(CEditPublic& edit) {
    IEditNoteCommands* commands = edit.DocumentSite().NoteCommands();
    if (commands == nullptr) kelto::RaiseMacroError(kelto::MacroErrorCode::kNotImplemented);
    return *commands;
}

// Cuts by UTF-16 units and returns a view into the caller's string, which must outlive it. With a
// limit of 511, a text of 600 units keeps its first 511 and one of 20 stays whole.
std::u16string_view CutTo(std::u16string_view text, size_t units) { return text.substr(0, std::min(text.size(), units)); }

}  // namespace

// Returns 0 when a comment may be anchored at the caret, else the code of the first test that
// fails. The order decides the code: a header or footer and a layout box are told apart by the
// layout key before the paragraph itself is examined.
int32_t CEditPublic::CheckCommentPlace() {
    CEditCaret& caret = GetCaret();
    CEditParaCursor& cursor = GetEditCursor();
    cursor.ClearError();
    // The paragraph can be sought only after the cursor has been prepared from the caret; the
    // later paragraph queries rely on both having succeeded.
    if (cursor.PrepareCaret(caret) == 0 || cursor.SeekPara(caret.GetParaIndex()) < 0) return comment_refusal::kLineRefuses;
    const int32_t area = caret.GetPosition().GetLayoutKey(GetLayoutState()).Kind;
    if (area == layout_kind::kHeaderFooter) return comment_refusal::kHeaderFooter;
    if (area == layout_kind::kLayoutBoxFrame) return comment_refusal::kLayoutBox;
    if (cursor.GetParaTextId() != CParaTable::kTextLineMark) return comment_refusal::kOtherText;
    if (cursor.IsKeisenPara() != 0) return comment_refusal::kRuledLine;
    // The note commands have the last word, and any nonzero answer from them becomes the same code
    // as a paragraph that cannot be sought.
    if (NoteCommandsOrRaise(*this).CheckCommentPlace(*this, caret.GetPosition()) != 0) {
        return comment_refusal::kLineRefuses;
    }
    return 0;
}

void CEditPublic::InsertComment(CMacroArgs& args, CMacroValue& result) {
    // Fetched before anything else, so the not-implemented error comes up before an undo step is
    // stored.
    IEditNoteCommands& commands = NoteCommandsOrRaise(*this);
    kelto::CMacroString text, annotator;
    args.GetItem(0)->ToString(text);
    args.GetItem(1)->ToString(annotator);
    // A refusal returns ahead of the undo step, so a refused comment stores none.
    if (const int32_t refusal = CheckCommentPlace(); refusal != 0) {
        result.SetLong(refusal);
        return;
    }
    // Without a journal the insertion still runs, only with no undo step stored.
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    const CTextPos position = GetCaret().GetPosition();
    const int32_t done = commands.InsertComment(*this, position, CutTo(text.View(), kCommentTextUnits),
                                                CutTo(annotator.View(), kAnnotatorUnits));
    // The command reports success as 1, but this member answers 0 for success and a failure code
    // otherwise.
    result.SetLong(done == 1 ? 0 : kCommentFailure);
}

void CEditPublic::DeleteComment(CMacroArgs&, CMacroValue& result) {
    IEditNoteCommands& commands = NoteCommandsOrRaise(*this);
    CEditCaret& caret = GetCaret();
    if (GetEditCursor().PrepareCaret(caret) == 0) {
        result.SetLong(0);
        return;
    }
    if (CUndoJournal* journal = GetControl().GetUndoJournal()) static_cast<void>(journal->StoreUndoStep());
    const CTextPos position = caret.GetPosition();
    // Unlike InsertComment, 1 here means the note was removed and 0 that nothing was, which is
    // also the answer when the cursor cannot be prepared.
    result.SetLong(commands.DeleteComment(*this, position) == 1 ? 1 : 0);
}

}  // namespace vlk
