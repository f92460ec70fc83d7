#pragma once
// The head of a field item as the stored-text export reads it: the 8 units before the field's
// data, the data units and the record of the item's first unit (the field's looks).

#include <cstdint>
#include <vector>

#include "control/textstore/text_attr_record.h"

namespace vlk {

struct ExportFieldHead {
    uint16_t kind = 0;
    uint16_t value = 0;        // the field's value word (a width in tenths of a column)
    uint32_t flags = 0;
    int32_t itemLength = 0;    // units of the field item alone
    int32_t codeLength = 0;    // units of the field item with its parameters
    std::vector<char16_t> data;
    CTextAttrRecord record{};

    int32_t FirstData() const { return data.empty() ? 0 : data[0]; }
};

}  // namespace vlk
