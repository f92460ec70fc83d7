// The width settings that variable spaces, evenly spaced runs and typed fields keep in their
// width word, read and written for the rectangle unit's managers.

#include <new>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

// The field of a kind the test takes that pos stands for, in the cursor's current text; -1 none.
int32_t FieldOfKinds(CTextFieldAccess& fields, int32_t pos, CFieldHandler::KindTest ofKind) {
    // The field at or around pos has the first say. When its kind does not fit, the fields around
    // pos are tried in turn, so a position inside a nested field of another kind still leads to
    // the wanted one.
    const int32_t start = FieldAtOrAround(fields, pos);
    if (start >= 0 && ofKind(fields.GetFieldKind(start))) return start;
    for (const FieldAround& around : FieldsAround(fields, pos)) {
        if (ofKind(fields.GetFieldKind(around.start))) return around.start;
    }
    return -1;
}

}  // namespace

// Answers the field's start, or -1 with both widths left at their defaults.
int32_t CFieldHandler::ReadWidthSetting(const CTextPos& position, KindTest ofKind, CRectWidths& widths) {
    widths = {};
    try {
        CTextFieldAccess* fields = Reach(position) != 0 ? FieldsOf(*GetCursor()) : nullptr;
        const int32_t start = fields != nullptr ? FieldOfKinds(*fields, position.CharIndex, ofKind) : -1;
        uint32_t flags = 0;
        // The field keeps a single width word; its absolute bit decides which member receives it,
        // and the other member keeps its default.
        if (start < 0 || fields->GetFieldFlags(start, flags) == 0) return -1;
        ((flags & kAbsoluteWidthBit) != 0 ? widths.absolute : widths.pitch) = fields->GetFieldWord(start);
        return start;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// A pitch of -1 selects the absolute width: pitch -1 with absolute 1200 stores 1200 and sets the
// bit, while pitch 50 stores 50, clears the bit and ignores absolute. With both at -1 the width is
// negative and refused.
int32_t CFieldHandler::WriteWidthSetting(const CTextPos& position, KindTest ofKind, const CRectWidths& widths,
                                         int32_t maxWord) {
    const bool absolute = widths.pitch == -1;
    const int32_t width = absolute ? widths.absolute : widths.pitch;
    // The range is tested before anything is reached or changed, as the width is later narrowed to
    // 16 bits.
    if (width < 0 || width > maxWord || edit_ == nullptr) return 0;
    try {
        CTextFieldAccess* fields = Reach(position) != 0 ? FieldsOf(*GetCursor()) : nullptr;
        const int32_t start = fields != nullptr ? FieldOfKinds(*fields, position.CharIndex, ofKind) : -1;
        uint32_t flags = 0;
        if (start < 0 || fields->GetFieldFlags(start, flags) == 0) return 0;
        CEditCaret& caret = edit_->GetCaret();
        // The caret changes texts before the field is written, so a refused switch leaves the
        // field as it was.
        if (caret.GetPosition().TextId != position.TextId && caret.SwitchText(position.TextId) == 0) return 0;
        flags = absolute ? flags | kAbsoluteWidthBit : flags & ~kAbsoluteWidthBit;
        if (fields->SetFieldWord(start, static_cast<uint16_t>(width)) == 0 || fields->SetFieldFlags(start, flags) == 0) {
            return 0;
        }
        CParaCursor& cursor = *GetCursor();
        RelayoutFieldPara(cursor, start);
        RedrawFrom(cursor, start, -1);
        // The caret goes behind the whole field, parameters included, and the answer is 1 only
        // when this move succeeds too.
        const int32_t behind = fields->SkipFieldAndParams(start);
        return behind >= 0 && caret.MoveToCharIndexQuiet(behind) != 0 ? 1 : 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
