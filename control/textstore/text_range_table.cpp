#include "control/textstore/text_range_table.h"

namespace vlk {

CTextRangeTable::~CTextRangeTable() {
    for (uint32_t index = 0; index < ranges_.GetCount(); ++index) delete ranges_.GetObjectAt(index);
    ranges_.Clear();
}

}  // namespace vlk
