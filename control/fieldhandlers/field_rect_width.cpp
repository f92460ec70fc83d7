/*
 * Reads and writes the width held in the header word of a field of a given kind at a text
 * position. One attribute bit decides whether that word is an absolute width or a pitch. Both
 * directions move the handler's cursor with Reach and find the field with WidthFieldAt; writing
 * then lays the line out again, places the caret and redraws.
 */
#include "control/fieldhandlers/field_rect_width.h"

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

constexpr int32_t kMostWidthWord = 0xFFFF;

}  // namespace

// The innermost field of the kind whose result holds pos wins; FieldOfKindAround decides only when
// none does.
int32_t WidthFieldAt(CParaCursor& cursor, int32_t pos, uint16_t kind) {
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return -1;
    for (const FieldAround& around : FieldsAround(*fields, pos)) {
        if (around.inResult && fields->GetFieldKind(around.start) == kind) return around.start;
    }
    return FieldOfKindAround(cursor, pos, kind);
}

bool ReadFieldWidths(CFieldHandler& handler, const CTextPos& position, uint16_t kind, CRectWidths& out) {
    out = {};
    if (handler.Reach(position) == 0) return false;
    CParaCursor& cursor = *handler.GetCursor();
    const int32_t field = WidthFieldAt(cursor, position.CharIndex, kind);
    FieldHeader header;
    // A null accessor already gave field -1, so the dereference is reached only with a valid one.
    if (field < 0 || !FieldsOf(cursor)->ReadFieldHeader(field, header)) return false;
    ((header.flags & field_rule::kWidthIsAbsolute) != 0 ? out.absolute : out.pitch) = header.word;
    return true;
}

int32_t ApplyFieldWidths(CFieldHandler& handler, const CTextPos& position, uint16_t kind, const CRectWidths& widths,
                         int32_t cap) {
    if (handler.Reach(position) == 0) return 0;
    CParaCursor& cursor = *handler.GetCursor();
    CTextFieldAccess& fields = *FieldsOf(cursor);
    const int32_t field = WidthFieldAt(cursor, position.CharIndex, kind);
    uint32_t flags = 0;
    if (field < 0 || fields.GetFieldFlags(field, flags) == 0) return 0;
    // A pitch of -1 selects the absolute width.
    const bool absolute = widths.pitch == -1;
    // Clamping comes before the 16-bit cast: a pitch of 70000 is stored as 65535, where the bare
    // cast would wrap to 4464. The cap must not be negative, as std::clamp needs ordered bounds.
    const int32_t width = std::clamp(absolute ? widths.absolute : widths.pitch, 0, absolute ? cap : kMostWidthWord);
    // The bit must change along with the word, since ReadFieldWidths picks the member to fill by
    // it.
    flags = absolute ? flags | field_rule::kWidthIsAbsolute : flags & ~field_rule::kWidthIsAbsolute;
    const int32_t line = cursor.GetTable().FindPara(field, cursor.GetCurrentPara());
    if (fields.SetFieldWord(field, static_cast<uint16_t>(width)) == 0 || fields.SetFieldFlags(field, flags) == 0) return 0;
    cursor.NoteOverwritten(field, line, 1);
    static_cast<void>(cursor.RelayoutParas(line, line));
    CEditPublic* edit = handler.GetEdit();
    const int32_t behind = fields.SkipFieldAndParams(field);
    if (edit != nullptr && behind > field) {
        CEditCaret& caret = edit->GetCaret();
        if (caret.GetPosition().TextId != position.TextId || caret.MoveToCharIndex(behind, 0, 1) == 0) return 0;
    }
    RedrawFrom(cursor, field, -1);
    return 1;
}

}  // namespace vlk
