// The field scanner: field items found one by one, stepping into each field's parameters so
// that the fields nested in them are found too.

#include "control/fieldhandlers/field_scanner.h"

#include <algorithm>
#include <utility>

#include "control/textstore/text_field_access.h"

namespace vlk {

CFieldScanner::CFieldScanner(CTextFieldAccess& fields, std::vector<uint16_t> kinds)
    : fields_(fields), kinds_(std::move(kinds)) {}

bool CFieldScanner::Next() {
    if (next_ < 0) return false;
    for (int32_t at = next_; fields_.NextFieldAt(at, -1) != 0;) {
        // Into the field's parameters: its header item is passed whole.
        const int32_t inside = fields_.AfterFieldHeader(at);
        if (inside <= at) return false;
        const uint16_t kind = fields_.GetFieldKind(at);
        if (std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end()) {
            position_ = at;
            kind_ = kind;
            next_ = inside;
            return true;
        }
        at = inside;
    }
    next_ = -1;
    return false;
}

bool CFieldScanner::ContinueAt(int32_t pos) {
    if (pos <= position_) return false;
    next_ = pos;
    return true;
}

}  // namespace vlk
