#include <algorithm>

#include "control/editing/edit_caret.h"

namespace vlk {

void CEditCaret::FillInputRecords(std::span<CTextAttrRecord> records) const {
    std::fill(records.begin(), records.end(), inputStyle_);
}

}  // namespace vlk
