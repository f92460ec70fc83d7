#include <cstring>
#include <type_traits>

#include "control/editing/para_cursor.h"
#include "control/keisen/rows/keisen_line_grid.h"
#include "control/keisen/rows/keisen_text_aligner.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_accessor.h"

namespace vlk {

static_assert(sizeof(KeisenLineRecord) == sizeof(CTextAttrRecord) && std::is_trivially_copyable_v<CTextAttrRecord>);

bool CKeisenLineGrid::WriteRowWithAligner(CKeisenTextAligner& aligner, std::vector<KeisenColumnRange>& ranges) {
    changedBits_ = 0;
    if (aligner.BindRow(row_, count_, false) && aligner.AlignToRanges(ranges)) {
        aligner.Finish();
        if (aligner.DeletedMarked()) changedBits_ |= 1;
        return true;
    }
    error_ = aligner.GetError();
    return false;
}

bool CKeisenLineGrid::StoreRow() {
    CTextAccessor* accessor = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    if (accessor == nullptr || firstChar_ < 0 || count_ < 0) return false;
    std::vector<char16_t> units(flags_.begin(), flags_.end());
    std::vector<CTextAttrRecord> records(records_.size());
    if (!records.empty()) std::memcpy(records.data(), records_.data(), records_.size() * sizeof(CTextAttrRecord));
    int32_t delta = 0;
    if (accessor->SetAttrValueWithAttrs(firstChar_, 144, static_cast<int32_t>(units.size()), units.data(),
                                        records.data(), delta) != 1) {
        return false;
    }
    if (CAAreaLayout* area = cursor_->GetAreaLayout(); area != nullptr && delta != 0) {
        area->Table().ShiftLinePositions(row_, firstChar_, delta);
    }
    return true;
}

bool CKeisenLineGrid::RemoveRowValue(uint16_t key) {
    CTextAccessor* accessor = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    if (accessor == nullptr || firstChar_ < 0) return false;
    int32_t removed = 0;
    if (accessor->RemoveAttrKey(firstChar_, key, removed) != 1) return false;
    if (CAAreaLayout* area = cursor_->GetAreaLayout(); area != nullptr && removed != 0) {
        area->Table().ShiftLinePositions(row_, firstChar_, -removed);
    }
    return true;
}

}  // namespace vlk
