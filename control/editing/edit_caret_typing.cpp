// The caret's side of the input style: where typed text takes its attributes from.

#include <algorithm>

#include "control/editing/edit_caret.h"
#include "control/editing/input_style.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint32_t kReferencePrevious = 0;
constexpr uint32_t kReferenceAtCaret = 1;
constexpr char16_t kFirstPrintableUnit = 32;

}  // namespace

// While an input source exists its pending record wins, and the caret's own inputStyle_ counts
// only without one. The result is a reference into whichever holds it, not a copy.
const CTextAttrRecord& CEditCaret::GetInputStyle() const {
    return inputSource_ != nullptr ? inputSource_->GetPendingRecord() : inputStyle_;
}

void CEditCaret::FillInputRecords(std::span<CTextAttrRecord> records) const {
    std::fill(records.begin(), records.end(), GetInputStyle());
}

// Without an input source every unit gets the same style; with one, the source sees the units
// themselves and can give them differing records.
void CEditCaret::FillTypedRecords(std::span<const char16_t> units, std::span<CTextAttrRecord> records) const {
    if (inputSource_ == nullptr) {
        FillInputRecords(records);
        return;
    }
    inputSource_->MakeTypedRecords(units, records);
}

CTextAttrRecord CEditCaret::ReadInputSource() {
    CTextAttrRecord record{};
    // The defaults go in first because each early return below hands back this record.
    FillDefaultAttrs(&record, 1);
    const uint32_t reference = (state_ & caret_state::kInputReference) >> 2;
    CParaCursor& cursor = GetCursor();
    CTextStore* store = cursor.GetAreaLayout() != nullptr ? cursor.GetAreaLayout()->Table().TextStore() : nullptr;
    const int32_t index = position_.CharIndex;
    if (store == nullptr || index < 0 || reference > kReferenceAtCaret) return record;
    // With reference 0 and index 5, a letter at 4 makes the source 4, while a control unit below
    // 32 there leaves it at 5.
    int32_t source = index;
    // The character before, unless the caret stands at a paragraph's start or after an item.
    if (reference == kReferencePrevious && index > 0 && store->GetChar(index - 1) >= kFirstPrintableUnit) {
        source = index - 1;
    }
    // Read into a separate record, so a failed read leaves the defaults whole.
    CTextAttrRecord read{};
    if (store->GetCharAttr(source, read)) record = read;
    return record;
}

void CEditCaret::ReloadParagraph() {
    // The caret is repositioned first, since the input source then reloads from it.
    static_cast<void>(Reposition());
    if (inputSource_ != nullptr) inputSource_->ReloadFromCaret();
}

}  // namespace vlk
