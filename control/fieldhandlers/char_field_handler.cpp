// Character fields: made over a range, or made from another typed field.

#include "control/fieldhandlers/char_field_handler.h"

#include <algorithm>
#include <new>
#include <vector>

#include "control/editing/edit_public.h"
#include "control/editing/para_cursor.h"
#include "control/editing/para_table.h"
#include "control/editing/range_unit.h"
#include "control/fieldhandlers/field_insert_rules.h"
#include "control/fieldhandlers/field_text.h"
#include "control/layout/pages/layout_keys.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

// Turns character field settings into the parts of a field (data, attributes, alignment, result
// and code) and hands them to the base class to rewrite one field, replace a span or rewrite the
// fields in a span. Reading and partial writing go the other way: the stored field is decoded into
// settings, the selected members are laid over them, and the field is written only if something
// differs. The range test writes no field; it walks the pieces of a range and stops at the first
// refusal.
CValueFieldHandler::FieldParts CCharFieldHandler::PartsOf(const CTypedFieldSettings& settings) {
    FieldParts parts;
    parts.data.assign(char_field::kDataUnits, 0);
    value_field::EncodeMerge(parts.data, settings);
    parts.attributes = char_field::kAttributes;
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    if (settings.InsertSpecification) parts.result = u"%%";
    parts.code = settings.KeyWord;
    return parts;
}

int32_t CCharFieldHandler::Change(const CTypedFieldSettings& settings) {
    try {
        const int32_t start = TypedFieldAtTarget();
        // Any typed kind is accepted here, since the field takes on this kind with the rewrite.
        if (start < 0) return 0;
        return RewriteField(start, PartsOf(settings));
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::SetOverSpan(const CTypedFieldSettings& settings, int32_t end) {
    try {
        return ReplaceSpanByParts(PartsOf(settings), end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::ChangeInSpan(const CTypedFieldSettings& settings, int32_t end) {
    try {
        // Built once before the walk, because the parts depend on the settings alone and are the
        // same for each field.
        const FieldParts changed = PartsOf(settings);
        return RewriteFieldsInSpan(end, [&](CTextFieldAccess&, int32_t, FieldParts& parts) {
            parts = changed;
            return true;
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::GetInfo(CTypedFieldSettings& out) {
    try {
        CTypedFieldSettings settings;
        StoredField field;
        // The settings are filled in two steps, the stored field first and then the merge members
        // from its data. They go into a local, so out is untouched on failure.
        if (!ReadStoredField(settings, field) || !value_field::DecodeMerge(field.data, settings)) return 0;
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::SetInfo(const CTypedFieldSettings& settings, uint32_t mask) {
    try {
        CTypedFieldSettings before;
        StoredField field;
        if (!ReadStoredField(before, field) || !value_field::DecodeMerge(field.data, before)) return 0;
        // Starting from the stored settings lets the members outside the mask keep their values.
        CTypedFieldSettings after = before;
        typed_info::TakeShared(settings, after, mask);
        // Encoding into a copy keeps the stored units at hand for the comparison below.
        std::vector<char16_t> written = field.data;
        value_field::EncodeMerge(written, after);
        const uint16_t placed = PlacedAlign(field.align, after.Assignment, after.Position);
        // When data, alignment and keyword all match what is stored, nothing is written and the
        // answer is 0, even if the mask selected members.
        if (written == field.data && placed == field.align && after.KeyWord == before.KeyWord) return 0;
        // The attributes go back as they were read, and the null result leaves the shown text
        // alone.
        return WriteSettings(field.start, field.attributes, written, after.KeyWord, placed, nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::CheckApplyRange(const CRangeUnit& range, bool bodyOnly) {
    // The piece flags of the typed fields' change and test walks.
    constexpr uint32_t kTypedFieldPieces = 164;
    const int32_t type = range.GetRangeType();
    // Worked out once but tested only on a piece that is not empty, so a range of another type
    // with nothing but empty pieces still gives 0.
    const bool typeTaken =
        type == CRangeUnit::kTypeCharacters || type == CRangeUnit::kTypeWords || type == CRangeUnit::kTypeRectangle;
    try {
        CTextPos start;
        CTextPos end;
        // The walk starts from -1, feeds each index back in and ends at the first negative one.
        for (int32_t index = -1; (index = range.NextSegment(index, start, end, kTypedFieldPieces)) >= 0;) {
            if (start.Line == end.Line && start.CharIndex == end.CharIndex && start.Page == end.Page) continue;
            // A field is made within one paragraph (display line) of a text.
            if (!typeTaken || start.TextId != end.TextId || start.Line != end.Line) return field_rule::kRangeNotOnePiece;
            // Reach has to succeed before the cursor's table is used below.
            if (start.CharIndex < 0 || Reach(start) == 0) return field_rule::kGeneralFailure;
            CParaTable& table = GetCursor()->GetTable();
            if (table.TestParaBit3(start.Line) != 0) return char_field::kMarkerParagraph;
            CEditLayoutState& state = GetEdit()->GetLayoutState();
            const int32_t startKind = start.GetLayoutKey(state).Kind;
            if (startKind == layout_kind::kLayoutBoxFrame || end.GetLayoutKey(state).Kind == layout_kind::kLayoutBoxFrame) {
                return char_field::kInLayoutBox;
            }
            if (bodyOnly && startKind != layout_kind::kBody) return char_field::kOutsideBody;
            // This moves end in place, so the page and nesting tests below judge the trimmed
            // piece, not the one the range gave.
            if (!TrimToStartBlock(start, end)) continue;
            if (end.CharIndex < 0) return field_rule::kRangeNotCharacters;
            // Characters and words stay on one page; a box range is taken as it stands.
            if (type != CRangeUnit::kTypeRectangle && start.Page != end.Page) return field_rule::kRangeNotOnePiece;
            if (const int32_t code = CheckRangeNesting(char_field::kKind, start, end.CharIndex, 0); code != 0) return code;
        }
        return 0;
    } catch (const std::bad_alloc&) {
        // Running out of memory must count as a refusal, because 0 would say that the range may be
        // used.
        return field_rule::kGeneralFailure;
    }
}

bool CCharFieldHandler::TrimToStartBlock(const CTextPos& start, CTextPos& end) {
    const int32_t last = LastLineOfBlock(start);
    if (last < 0) return false;
    CParaCursor& cursor = *GetCursor();
    const int32_t startItem = cursor.CaretItemAt(start.CharIndex);
    if (startItem < 0 || startItem > last) return false;
    // An end without a character index is let through untrimmed, so that the caller can refuse it
    // with kRangeNotCharacters instead of passing over the piece.
    if (end.CharIndex < 0) return true;
    // The item the end stands in front of: the one behind the item that ends at the end.
    int32_t endItem = cursor.FindLine(end.CharIndex, true, false);
    // If an item ends at 12 and the piece ends at 12, the lookup gives that item, and the end
    // moves on to the one behind it.
    if (endItem >= 0 && cursor.GetPosInLine(endItem, -1, false) == end.CharIndex) ++endItem;
    // An end past the block's last item goes back to the block's end; the end then stands on
    // the item before it, at that item's end.
    end.Item = std::min(endItem, last + 1);
    // With the block's last item at 7 and the end found at item 10, the line above gives 8, and
    // the step back starts from there. If no step is possible, the piece is passed over.
    if (StepBackLine(end) < 0) return false;
    // On the start's own line, an end that has stepped back to item 3 while the start is on item 4
    // leaves nothing to take.
    return end.Line > start.Line || (end.Line == start.Line && end.Item >= startItem);
}

}  // namespace vlk
