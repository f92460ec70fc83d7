// Creation of fields: the field item, a field with its first parameter, and fields wrapped
// around text that is already there.
#include "control/textstore/text_document.h"
#include "control/textstore/item_run_builder.h"
#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_range_table.h"
#include "control/textstore/text_store.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

// Sets the range table's "insertion at a range's start moves the start" behaviour for its
// lifetime, so that ranges that began at wrapped text keep the new field inside them.
class RangeStartBehaviourScope {
public:
    explicit RangeStartBehaviourScope(ITextDocument* model)
        : table_(model != nullptr ? model->GetRangeTable(0) : nullptr) {
        if (table_ == nullptr) return;
        previous_ = table_->GetBehaviour();
        table_->SetBehaviour(previous_ | CTextRangeTable::kInsertMovesStart);
    }
    ~RangeStartBehaviourScope() {
        if (table_ != nullptr) table_->SetBehaviour(previous_);
    }
    RangeStartBehaviourScope(const RangeStartBehaviourScope&) = delete;
    RangeStartBehaviourScope& operator=(const RangeStartBehaviourScope&) = delete;

private:
    CTextRangeTable* table_;
    uint32_t previous_ = 0;
};

constexpr uint16_t kNoFonts[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

int32_t CTextFieldAccess::InsertFieldItem(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word,
                                          const char16_t* data, int32_t n, const CTextAttrRecord* record) {
    if (store_ == nullptr || n < 0 || n > kMaxItemLength - kFieldItemBaseLength || (n > 0 && data == nullptr)) return 0;
    CTextAttrRecord itemRecord = record != nullptr ? *record : CTextAttrRecord::Blank();
    itemRecord.Font = 0xFFFF;
    itemRecord.Flags |= CTextAttrRecord::kNotBlank;
    const char16_t head[4] = {kind, word, plat::LowHalf(flags), plat::HighHalf(flags)};
    CItemRunBuilder run;
    const int32_t length = AddFramedItem(run, item_type::kField, head, 4, data, n, nullptr, itemRecord);
    return run.InsertInto(*store_, pos) == length ? length : 0;
}

int32_t CTextFieldAccess::InsertField(int32_t pos, uint16_t kind, uint32_t flags, uint16_t word, const char16_t* data,
                                      int32_t n, uint16_t key, uint16_t paramFlags, int32_t textLength,
                                      const char16_t* text, const CTextAttrRecord* record, const uint16_t* fonts) {
    const int32_t itemLength = InsertFieldItem(pos, kind, flags, word, data, n, record);
    if (itemLength == 0 || text == nullptr) return itemLength;
    const int32_t paramLength = InsertParam(pos, key, paramFlags, textLength, text, record, fonts);
    if (paramLength == 0) {
        static_cast<void>(store_->DeleteChars(pos, itemLength));  // rollback of the units just inserted
        return 0;
    }
    return itemLength + paramLength;
}

int32_t CTextFieldAccess::WrapTextInField(int32_t pos, int32_t length, uint16_t kind, uint32_t flags, uint16_t word,
                                          const char16_t* data, int32_t n, uint16_t key, uint16_t paramFlags) {
    if (store_ == nullptr || length < 1 || n < 0 || pos < 0 ||
        static_cast<int64_t>(pos) + length > store_->GetCount() - 1) {
        return 0;
    }
    RangeStartBehaviourScope rangeScope(model_);
    const int32_t endMark = InsertEndMark(pos + length);
    if (endMark == 0) return 0;
    const int32_t header = InsertParamItem(pos, key, paramFlags, nullptr, kNoFonts);
    if (header == 0) {
        static_cast<void>(store_->DeleteChars(pos + length, endMark));  // rollback of the units just inserted
        return 0;
    }
    const int32_t item = InsertFieldItem(pos, kind, flags, word, data, n, nullptr);
    if (item == 0) {
        static_cast<void>(store_->DeleteChars(pos, header));  // rollback of the units just inserted
        static_cast<void>(store_->DeleteChars(pos + length, endMark));  // rollback of the units just inserted
        return 0;
    }
    return endMark + header + item;
}

int32_t CTextFieldAccess::WrapTextInFieldWithParam(int32_t pos, int32_t length, uint16_t kind, uint32_t flags,
                                                   uint16_t word, const char16_t* data, int32_t n, uint16_t key,
                                                   uint16_t paramFlags, uint16_t key2, uint16_t flags2,
                                                   const char16_t* text2) {
    const int32_t wrapped = WrapTextInField(pos, length, kind, flags, word, data, n, key, paramFlags);
    if (wrapped == 0 || text2 == nullptr) return wrapped;
    int32_t textLength = 0;
    while (text2[textLength] != 0) ++textLength;
    RangeStartBehaviourScope rangeScope(model_);
    // A key not below the first one goes behind the first parameter, which ends where the wrapped
    // text and its end mark do: no walk over the new field is needed to find the place.
    const bool behindFirst = (key2 & 0x8000) == 0 && key2 >= key;
    const int32_t added = behindFirst ? InsertParamRunAt(pos + wrapped + length, key2, flags2, textLength, text2,
                                                         nullptr, nullptr, nullptr)
                                      : InsertParam(pos, key2, flags2, textLength, text2, nullptr, nullptr);
    if (added != 0) return wrapped + added;
    // The further parameter was refused: the wrap goes too, so that no half-made field stays.
    // The wrap put the field item and parameter header before the text, its end mark after.
    const int32_t head = wrapped - kEndMarkLength;
    static_cast<void>(store_->DeleteChars(pos + head + length, kEndMarkLength));  // rollback of the units just inserted
    static_cast<void>(store_->DeleteChars(pos, head));  // rollback of the units just inserted
    return 0;
}

}  // namespace vlk
