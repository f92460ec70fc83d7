#include "control/textstore/text_field_access.h"

namespace vlk {

int32_t CTextFieldAccess::FindNextFieldOfClass(int32_t& pos, int32_t end, uint32_t mask) {
    int32_t at = pos;
    while (NextFieldAt(at, end) != 0) {
        uint32_t flags = 0;
        if (GetFieldFlags(at, flags) != 0 && (flags & mask) != 0) {
            pos = at;
            return 1;
        }
        // On after the field item: fields nested in its parameters are found in turn.
        const int32_t next = SkipFieldHeader(at);
        if (next <= at) return 0;
        at = next;
    }
    return 0;
}

}  // namespace vlk
