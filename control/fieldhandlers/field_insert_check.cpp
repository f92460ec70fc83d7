// Whether a new field item may go at a position: the line and paragraph must take items, a
// caret held to bounded columns must stand within the line's bounds, the field starting there
// must not refuse what goes before it, and every field whose result holds the position must let
// its result be written to there.

#include <vector>

#include "control/editing/edit_caret.h"
#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/text_pos.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_nesting.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/field_handler.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

namespace {

using namespace field_rule;

uint32_t FlagsOf(CTextFieldAccess& fields, int32_t start) {
    uint32_t flags = 0;
    return fields.GetFieldFlags(start, flags) != 0 ? flags : 0;
}

// Walks the fields around pos from the innermost out. `passed` is called with the kind of
// every field whose result takes the insertion (an editable result, or the position at the
// result's first unit) and answers 0 or a refusal. 0 when the walk reaches the outside. The
// fields are looked for no further back than low, where the paragraph of pos starts.
template <class Passed>
int32_t WalkFieldsAround(CTextFieldAccess& fields, int32_t pos, int32_t low, Passed passed) {
    for (const FieldAround& field : FieldsAround(fields, pos, low)) {
        const uint32_t flags = FlagsOf(fields, field.start);
        const uint16_t kind = fields.GetFieldKind(field.start);
        if ((flags & kSealed) != 0) return kSealedField;
        const bool correction = kind == kCorrectionInsertKind || kind == kCorrectionDeleteKind;
        // Another parameter's text is the field's code, never a place for a new item.
        if (!field.inResult) return correction ? kInsideCorrection : kInsideComputedResult;
        if ((flags & kEditableResult) == 0) {
            if ((flags & kComputedResult) != 0) return kInsideComputedResult;
            if (pos != field.resultStart) return correction ? kInsideCorrection : kInsideComputedResult;
        }
        if (const int32_t code = passed(kind); code != 0) return code;
    }
    return 0;
}

// While the caret is held to bounded columns, its column (its item) must lie within the bounds
// that the line has: from the lower one up to, not including, the upper one. The caret is read
// as it was last placed: placing a deferred caret here could move the cursor the check reads.
bool CaretColumnAllowed(CEditPublic* edit, CParaTable& table, int32_t line) {
    if (edit == nullptr) return true;
    const CEditCaret& caret = edit->GetCaretAsPlaced();
    if ((caret.GetState() & caret_state::kBoundedColumn) == 0) return true;
    const int32_t column = caret.GetPosition().Item;
    int32_t bound = 0;
    if (table.GetLowerBound(line, bound) != 0 && column < bound) return false;
    return table.GetUpperBound(line, bound) == 0 || column < bound;
}

}  // namespace

int32_t CFieldHandler::CheckInsertAt(const CTextPos& position) {
    return CheckInsertWithin(position, 0);
}

// Kind 0 takes part in no containment rule: CheckInsertAt is this walk without it.
int32_t CFieldHandler::CheckInsertWithin(const CTextPos& position, uint16_t kind) {
    if (Reach(position) == 0) return kGeneralFailure;
    CParaCursor& cursor = *cursor_;
    CTextFieldAccess* fields = FieldsOf(cursor);
    if (fields == nullptr) return kGeneralFailure;
    if (cursor.IsLineFlagged400(position.Item) != 0) return kFlaggedLine;
    if (cursor.GetTable().TestParaBit3(cursor.GetCurrentPara()) != 0) return kItemParagraph;
    if (!CaretColumnAllowed(GetEdit(), cursor.GetTable(), cursor.GetCurrentPara())) return kOutsideColumnBounds;
    const int32_t pos = position.CharIndex;
    if (fields->IsFieldAt(pos) && (FlagsOf(*fields, pos) & kRefusesInsertBefore) != 0) return kFieldRefusesBefore;
    return WalkFieldsAround(*fields, pos, ParagraphStartOf(cursor), [&](uint16_t around) {
        return kind != 0 && MayContain(around, kind) != 0 ? kNotContainable : 0;
    });
}

}  // namespace vlk
