// One attribute record given to a field: to the first unit of its field item, and to every unit
// of the texts it shows.
#include <new>
#include <vector>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

int32_t CTextFieldAccess::ApplyFieldAttributes(int32_t pos, const CTextAttrRecord& record, uint32_t flags) {
    const int32_t itemEnd = SkipFieldHeader(pos);
    if (itemEnd < 0) return 0;
    if ((flags & kApplyToHeader) != 0 && store_->SetCharAttrs(pos, 1, &record) != 1) return 0;
    if ((flags & kApplyToShownText) == 0) return 1;
    const int32_t codeEnd = FieldCodeEnd(pos);
    if (codeEnd < itemEnd) return 0;
    try {
        std::vector<CTextAttrRecord> records;
        for (int32_t p = itemEnd; p < codeEnd;) {
            const int32_t length = GetParamLength(p);
            if (length < kParamFrameLength) return 0;
            uint16_t paramFlags = 0;
            const int32_t n = length - kParamFrameLength;
            if (GetParamFlags(p, paramFlags) != 0 && (paramFlags & kVisibleParam) != 0 && n > 0) {
                records.assign(static_cast<size_t>(n), record);
                if (store_->SetCharAttrs(p + kParamItemLength, n, records.data()) != n) return 0;
            }
            p += length;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

}  // namespace vlk
