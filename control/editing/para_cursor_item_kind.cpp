// What an item paragraph marks: the first word of its code-32 item.

#include "control/editing/para_cursor.h"
#include "control/textstore/code32_item.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_item_codes.h"

namespace vlk {

int32_t CParaCursor::GetItemParagraphKind(int32_t n) {
    constexpr int32_t kNotItemParagraph = -1;
    if (SeekPara(n) != n) return kNotItemParagraph;
    int32_t start = GetParaStart();
    CTextAccessor* text = GetTextAccessor();
    if (start < 0 || text == nullptr) return kNotItemParagraph;
    int32_t length = 0;
    if (ParseItemAt(start, length) == item_type::kAttrBlock) start += length;
    Code32Header header;
    if (ParseItemAt(start, length) != item_type::kCode32 || text->GetCode32Header(start, header) == 0) {
        return kNotItemParagraph;
    }
    // An item paragraph holds the item and its paragraph break alone.
    constexpr int32_t kParagraphBreakClass = 3;
    char16_t after = 0;
    if (ReadChars(start + length, 1, &after) != 1 || ClassifyCode(after) != kParagraphBreakClass) {
        return kNotItemParagraph;
    }
    return header.firstWord;
}

}  // namespace vlk
