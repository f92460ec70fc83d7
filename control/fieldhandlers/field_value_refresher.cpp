// The field refresh's value side, by kind.

#include "control/fieldhandlers/field_value_refresher.h"

#include "control/fieldhandlers/clock_field_handler.h"
#include "control/fieldhandlers/doc_info_field_handler.h"

namespace vlk {

// Picks the handler by the field's kind and gives each the same held source, so their values come
// from one place. The handler's answer goes back unchanged; for another kind no field is touched
// and false returns.
bool CFieldValueRefresher::RefreshField(CTextFieldAccess& fields, int32_t start, uint16_t kind) {
    switch (kind) {
        case value_field::kDateKind:
            return CDateFieldHandler::UpdateAt(fields, start, &source_);
        case value_field::kTimeKind:
            return CTimeFieldHandler::UpdateAt(fields, start, &source_);
        case value_field::kDocInfoKind:
            return CDocInfoFieldHandler::RefreshValue(fields, start, &source_);
        default:
            return false;
    }
}

}  // namespace vlk
