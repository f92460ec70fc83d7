// Character fields: made over a range, or made from another typed field.

#include "control/fieldhandlers/char_field_handler.h"

#include <new>
#include <vector>

#include "control/fieldhandlers/field_text.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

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
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        CTypedFieldSettings settings;
        if (!ReadData(fields, start, data) || !value_field::DecodeMerge(data, settings)) return 0;
        static_cast<void>(ReadPlacement(fields, start, settings.Assignment, settings.Position, settings.KeyWord));
        out = std::move(settings);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t CCharFieldHandler::SetInfo(const CTypedFieldSettings& settings, uint32_t mask) {
    try {
        const int32_t start = FieldOfKindAtTarget();
        if (start < 0) return 0;
        CTextFieldAccess& fields = *FieldsOf(*GetCursor());
        std::vector<char16_t> data;
        CTypedFieldSettings before;
        uint32_t flags = 0;
        if (!ReadData(fields, start, data) || !value_field::DecodeMerge(data, before) ||
            fields.GetFieldFlags(start, flags) == 0) {
            return 0;
        }
        const uint16_t align = ReadPlacement(fields, start, before.Assignment, before.Position, before.KeyWord);
        CTypedFieldSettings after = before;
        typed_info::TakeShared(settings, after, mask);
        std::vector<char16_t> written = data;
        value_field::EncodeMerge(written, after);
        const uint16_t placed = PlacedAlign(align, after.Assignment, after.Position);
        if (written == data && placed == align && after.KeyWord == before.KeyWord) return 0;
        return WriteSettings(start, flags, written, after.KeyWord, placed, nullptr);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

}  // namespace vlk
