// Character fields: made over a range, or made from another typed field.

#include "control/fieldhandlers/char_field_handler.h"

#include <new>

namespace vlk {

CValueFieldHandler::FieldParts CCharFieldHandler::PartsOf(const CTypedFieldSettings& settings) {
    FieldParts parts;
    const bool merged = settings.InsertSpecification;
    parts.data = {static_cast<char16_t>(merged ? 1 : 0),
                  static_cast<char16_t>(merged ? static_cast<uint16_t>(settings.InsertItem) : 0xFFFF)};
    parts.attributes = char_field::kAttributes;
    parts.align = AlignParamValue(settings.Assignment, settings.Position);
    if (merged) parts.result = u"%%";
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

}  // namespace vlk
