// Note fields: the comment mark "※" inserted at a position, found and removed there.

#include "control/fieldhandlers/note_field_handler.h"

#include <new>

#include "control/editing/edit_public.h"
#include "control/editing/edit_setup.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_attr_record.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

// Puts a one-character comment mark into the text, with the note's id as its field data, and finds
// or removes the mark at the same position later. Insertion prepares the mark's look from the
// document and caret state, then accepts the field only if all its units went in. Finding the id
// and removing the field share one search, so both act on the same field.
CNoteFieldHandler::CNoteFieldHandler(CEditPublic& edit, const CTextPos& position)
    : CFieldHandler(&edit), position_(position) {}

int32_t CNoteFieldHandler::Check() { return CheckInsertWithin(position_, kFieldKind); }

CTextAttrRecord CNoteFieldHandler::MarkLook() {
    CTextAttrRecord look = CTextAttrRecord::Blank();
    look.SetUnderLine(1);
    look.CharColor = kMarkColor;
    look.DecoColor = kMarkColor;
    return look;
}

// Needs the cursor already attached, since it reads the document through it; Insert reaches the
// position before calling this.
CTextAttrRecord CNoteFieldHandler::MarkLookAt() {
    CTextAttrRecord look = MarkLook();
    // While the document shows its summary highlighted, a new mark is summary text; otherwise it
    // takes the summary mark the caret's input attributes hold.
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    const ITextDocument* model = fields != nullptr ? fields->GetModel() : nullptr;
    if (model != nullptr && model->TestSummaryStatus(kSummaryHighlighted)) {
        look.SetMark(1);
    } else {
        const uint32_t pending = GetEdit()->GetEditSetup().GetInputStyle().GetPendingRecord().Flags;
        // The mark takes two bits of the flags, so after shifting, the mask keeps a value from 0
        // to 3 and drops the neighbouring flags.
        look.SetMark(static_cast<int32_t>((pending >> CTextAttrRecord::kMarkShift) & 3U));
    }
    return look;
}

int32_t CNoteFieldHandler::Insert(int32_t noteId) {
    // The id has to fit the single data unit and stay within 15 bits, so 32767 is accepted and
    // 32768 refused. Reaching the position also attaches the cursor for the look below.
    if (noteId < 0 || noteId > 0x7FFF || Reach(position_) == 0 || Check() != 0) return 0;
    try {
        const CTextAttrRecord look = MarkLookAt();
        return InsertAsTyped(position_, [&](CParaCursor& cursor) {
            const char16_t data[1] = {static_cast<char16_t>(noteId)};
            const int32_t units = cursor.InsertField(position_.CharIndex, kFieldKind, 0, kFieldFlags, data, 1, 0,
                                                     CTextFieldAccess::kVisibleParam, 1, &kMark, &look, true);
            // Only a whole mark stays: a part of one is taken out again.
            if (units > 0 && units != kMarkUnits) {
                // If only 20 of the 26 units went in, they are removed and 0 is returned, so the
                // insertion counts as not made.
                static_cast<void>(cursor.RemoveField(position_.CharIndex, true));
                return 0;
            }
            return units;
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CNoteFieldHandler::FindNoteField() {
    if (Reach(position_) == 0) return -1;
    return FieldOfKindAround(*GetCursor(), position_.CharIndex, kFieldKind);
}

int32_t CNoteFieldHandler::FindNoteId() {
    const int32_t start = FindNoteField();
    if (start < 0) return -1;
    char16_t id = 0;
    // The id is believed only if the read reports 1; otherwise the answer is -1, which no stored
    // unit can be mistaken for, as units convert to 0 or more.
    return FieldsOf(*GetCursor())->GetFieldLinkData(start, kFieldKind, &id) == 1 ? static_cast<int32_t>(id) : -1;
}

int32_t CNoteFieldHandler::Remove() {
    const int32_t start = FindNoteField();
    if (start < 0) return 0;
    CParaCursor& cursor = *GetCursor();
    // When nothing was removed, the function leaves before redrawing or moving the caret.
    if (cursor.RemoveField(start, true) <= 0) return 0;
    RedrawFrom(cursor, start, 1);
    // The caret is placed again after the removal, because the text it stood in or behind has
    // become shorter.
    ReplaceCaret(*GetEdit());
    return 1;
}

}  // namespace vlk
