// The break code that ends a line: a paragraph break turned into a page break and back.

#include "control/editing/para_cursor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

namespace {

// The character class of a break (ClassifyCode).

}  // namespace

char16_t CParaCursor::EndCodeOfType(int32_t type) {
    switch (type) {
        case 1: return 14;
        case 2: return 12;
        case 3: return 11;
        default: return static_cast<char16_t>(type);
    }
}

int CParaCursor::SetParaEndCode(int32_t type) {
    const char16_t code = EndCodeOfType(type);
    const int32_t end = GetParaStart() + GetParaLength();
    char16_t last = 0;
    // Only a break is replaced: a line that wraps inside its paragraph keeps its last character.
    if (current_ < 0 || end < 1 || ReadChars(end - 1, 1, &last) != 1 || ClassifyCode(last) != kCodeClassBreak ||
        ClassifyCode(code) != kCodeClassBreak) {
        SetError(kErrorFrameKept);
        return 0;
    }
    if (OverwriteChars(end - 1, 1, &code, false) != 1) return 0;
    static_cast<void>(RelayoutParas(current_, current_ + 1));
    return 1;
}

}  // namespace vlk
