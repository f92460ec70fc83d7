// What an item paragraph marks: the first word of its code-32 item.

#include "control/editing/para_cursor.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

bool CParaCursor::ReadItemParagraph(int32_t n, Code32Header& header) {
    if (SeekPara(n) != n) return false;
    int32_t start = GetParaStart();
    CTextAccessor* text = GetTextAccessor();
    if (start < 0 || text == nullptr) return false;
    int32_t length = 0;
    if (ParseItemAt(start, length) == item_type::kAttrBlock) start += length;
    if (ParseItemAt(start, length) != item_type::kCode32 || text->GetCode32Header(start, header) == 0) return false;
    // An item paragraph holds the item and its paragraph break alone.
    constexpr int32_t kParagraphBreakClass = 3;
    char16_t after = 0;
    return ReadChars(start + length, 1, &after) == 1 && ClassifyCode(after) == kParagraphBreakClass;
}

int32_t CParaCursor::GetItemParagraphKind(int32_t n) {
    Code32Header header;
    return ReadItemParagraph(n, header) ? header.firstWord : -1;
}

}  // namespace vlk
