// The fields at the caret, through a handler attached there for the call.

#include "control/fieldhandlers/caret_fields.h"

#include <new>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

// Finds the fields around the caret by flushing pending type-ahead, attaching a field handler at
// the caret and asking FieldsAtOrAround for the field starts, innermost first. One function uses a
// handler of its own and copies out what it reads, so its result does not depend on the handler
// afterwards. The other uses the caller's handler, which stays attached, and answers with a start
// in that handler's text.
std::vector<CaretField> CaretFields(CEditPublic& edit) {
    try {
        static_cast<void>(edit.FlushTypeAhead());
        CFieldHandler handler(&edit);
        if (handler.BeginAtCaret() == 0) return {};
        CParaCursor& cursor = *handler.GetCursor();
        CTextFieldAccess* fields = FieldsOf(cursor);
        if (fields == nullptr) return {};
        std::vector<CaretField> found;
        const int32_t low = ParagraphStartOf(cursor);
        for (const int32_t start : FieldsAtOrAround(*fields, edit.GetCaret().GetCharIndex(), low)) {
            CaretField field;
            field.start = start;
            field.kind = fields->GetFieldKind(start);
            field.width = fields->GetFieldWord(start);
            // A field whose attribute value cannot be read is left out, and the walk goes on with
            // the next.
            if (fields->GetFieldFlags(start, field.attributes) == 0) continue;
            found.push_back(field);
        }
        return found;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

int32_t CaretFieldOfKind(CFieldHandler& handler, uint16_t kind, CaretFieldReach reach) {
    CEditPublic* edit = handler.GetEdit();
    if (edit == nullptr) return -1;
    static_cast<void>(edit->FlushTypeAhead());
    if (handler.BeginAtCaret() == 0) return -1;
    CParaCursor& cursor = *handler.GetCursor();
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return -1;
    for (const int32_t start : FieldsAtOrAround(*fields, edit->GetCaret().GetCharIndex(), ParagraphStartOf(cursor))) {
        // The kind is tested before the reach. With a kind 51 field inside a kind 49 field, asking
        // for 49 gives -1 with kInnermost and the outer start with kNearest.
        if (fields->GetFieldKind(start) == kind) return start;
        if (reach == CaretFieldReach::kInnermost) break;
    }
    return -1;
}

}  // namespace vlk
