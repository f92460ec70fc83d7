// Page-number fields in a text: put in at a position, made over a range, or made from another
// typed field; each shows its page's number as the page-number template formats it.

#include "control/fieldhandlers/page_number_field_handler.h"

#include <new>
#include <vector>

#include "control/editing/para_cursor.h"
#include "control/fieldhandlers/field_text.h"
#include "control/fields/page_number_field.h"
#include "control/styles/header_footer_text.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

// Formats the result text first and fills the other parts only once that has worked, so on false
// the data, attributes, align and code of parts are as they came in. GetCursor() is dereferenced
// without a test, so callers must have the handler attached before they get here.
bool CPageNumberFieldHandler::PartsOf(const CTypedFieldSettings& settings, int32_t mode, int32_t page,
                                      FieldParts& parts) {
    CTextFieldAccess* fields = FieldsOf(*GetCursor());
    ITextDocument* document = fields != nullptr ? fields->GetModel() : nullptr;
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet == nullptr || !FormatPageNumberText(*sheet, page, mode, parts.result)) return false;
    // The data starts as zeros and only the mode unit is set, which PartsFor reads back later:
    // Insert leaves 0, 0, 1 and SetOverSpan 0, 0, 0.
    parts.data.assign(CPageNumberField::kDataUnits, 0);
    parts.data[CPageNumberField::kModeUnit] = static_cast<char16_t>(mode);
    parts.attributes = page_number_field::kAttributes;
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    parts.code = settings.KeyWord;
    return true;
}

bool CPageNumberFieldHandler::PartsFor(CTextFieldAccess& fields, int32_t start, const CTypedFieldSettings& settings,
                                       FieldParts& parts) {
    // A field of another kind, or one whose data is too short to hold a mode, becomes a template
    // field. The size test also guards the index below.
    int32_t mode = CPageNumberField::kTemplateMode;
    std::vector<char16_t> data;
    if (fields.GetFieldKind(start) == CPageNumberField::kFieldKind && ReadData(fields, start, data) &&
        data.size() > CPageNumberField::kModeUnit) {
        mode = data[CPageNumberField::kModeUnit];
    }
    // The page is looked up from the field's own start, because in a span the fields can stand on
    // other pages than position_. A failed lookup gives -1 and falls back to position_.Page. The
    // seek moves the handler's shared cursor.
    CParaCursor& cursor = *GetCursor();
    const int32_t line = cursor.SeekCharIndex(start);
    const int32_t page = line >= 0 ? cursor.GetParaPage(line) : -1;
    return PartsOf(settings, mode, page >= 0 ? page : position_.Page, parts);
}

int32_t CPageNumberFieldHandler::Insert(const CTypedFieldSettings& settings) {
    try {
        refusal_ = 0;
        FieldParts parts;
        // Reach has to come first, since PartsOf uses the cursor it attaches.
        if (Reach(position_) == 0 || !PartsOf(settings, CPageNumberField::kBareMode, position_.Page, parts)) return 0;
        return InsertParts(parts);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CPageNumberFieldHandler::Change(const CTypedFieldSettings& settings) {
    try {
        const int32_t start = TypedFieldAtTarget();
        FieldParts parts;
        // The test of start comes first, so the cursor is dereferenced only when a field was
        // found.
        if (start < 0 || !PartsFor(*FieldsOf(*GetCursor()), start, settings, parts)) return 0;
        return RewriteField(start, parts);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CPageNumberFieldHandler::SetOverSpan(const CTypedFieldSettings& settings, int32_t end) {
    try {
        refusal_ = 0;
        FieldParts parts;
        if (Reach(position_) == 0 || !PartsOf(settings, CPageNumberField::kTemplateMode, position_.Page, parts)) {
            return 0;
        }
        return ReplaceSpanByParts(parts, end);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CPageNumberFieldHandler::ChangeInSpan(const CTypedFieldSettings& settings, int32_t end) {
    try {
        // The parts are worked out anew for the field at each start handed in, so each keeps its
        // own mode and page; SetOverSpan formats one page for the whole span.
        return RewriteFieldsInSpan(end, [&](CTextFieldAccess& fields, int32_t start, FieldParts& parts) {
            return PartsFor(fields, start, settings, parts);
        });
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CPageNumberFieldHandler::GetInfo(CTypedFieldSettings& out) {
    try {
        CTypedFieldSettings settings;
        StoredField field;
        if (!ReadStoredField(settings, field)) return 0;
        // Only a complete read reaches out, so on 0 the caller's settings are untouched.
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CPageNumberFieldHandler::SetInfo(const CTypedFieldSettings& settings, uint32_t mask) {
    try {
        CTypedFieldSettings before;
        StoredField field;
        if (!ReadStoredField(before, field)) return 0;
        // Starting from the stored settings keeps whatever the mask leaves out. The mask is cut to
        // three members, so any other bit a caller sets has no effect here.
        CTypedFieldSettings after = before;
        typed_info::TakeShared(settings, after,
                               mask & (typed_info::kAssignment | typed_info::kPosition | typed_info::kKeyWord));
        const uint16_t placed = PlacedAlign(field.align, after.Assignment, after.Position);
        // The comparison is made on the packed align value and the code text, so writing back what
        // is already stored returns 0 without touching the field. Otherwise the stored attributes
        // and data are passed on unchanged, and with them the mode.
        if (placed == field.align && after.KeyWord == before.KeyWord) return 0;
        return WriteSettings(field.start, field.attributes, field.data, after.KeyWord, placed, nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
