/*
 * Reads, writes, builds and removes framed items that carry three values, a flag word and an
 * optional text. No item is remembered between calls: GetLength checks the frame afresh, and the
 * single-unit getters and setters reach it through IsCode48At. Those setters overwrite units in
 * place, while SetText builds a second item and removes the old one, since a new text can change
 * the length. DeleteAt and GetCharAttrs go straight to the store without looking for an item.
 */
#include "control/textstore/code48_item.h"

#include "control/textstore/item_run_builder.h"
#include "control/textstore/item_scan.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {
// Offset from the item's start, behind four frame units and four header units. It holds a count
// when the text flag is set; otherwise the closing frame starts here.
constexpr int32_t kTextLengthUnit = 8;
// The count is stored in one 16-bit unit, so a longer text could not be recorded.
constexpr int32_t kMaxTextLength = 0xFFFF;
}  // namespace

int32_t CCode48Item::GetLength(int32_t pos) {
    if (store_ == nullptr || pos < 0) return -1;
    CStoreUnitCursor cursor(*store_, CStoreUnitCursor::Direction::kForward);
    if (!item_scan::IsItemAt(cursor, pos, item_type::kCode48)) return -1;
    return item_scan::CheckedItemLength(cursor, pos, item_type::kCode48);
}

bool CCode48Item::IsCode48At(int32_t pos) { return GetLength(pos) >= 0; }

uint16_t CCode48Item::HeaderUnit(int32_t pos, int32_t offset, uint16_t none) {
    return IsCode48At(pos) ? static_cast<uint16_t>(store_->GetChar(pos + offset)) : none;
}

int32_t CCode48Item::WriteHeaderUnit(int32_t pos, int32_t offset, uint16_t value) {
    if (!IsCode48At(pos)) return 0;
    const char16_t unit = value;
    return store_->SetChars(pos + offset, 1, &unit) == 1 ? 1 : 0;
}

uint16_t CCode48Item::GetValue1(int32_t pos) { return HeaderUnit(pos, 4, 0xFFFF); }
uint16_t CCode48Item::GetValue2(int32_t pos) { return HeaderUnit(pos, 5, 0xFFFF); }
uint16_t CCode48Item::GetValue3(int32_t pos) { return HeaderUnit(pos, 6, 0xFFFF); }
uint16_t CCode48Item::GetFlags(int32_t pos) { return HeaderUnit(pos, 7, 0); }

int32_t CCode48Item::SetFlags(int32_t pos, uint16_t flags) {
    // The caller's bit 0 gives way to the stored one, because GetTextLength uses it to decide
    // whether unit 8 is a count. Passing 0x6 for an item with a text stores 0x7.
    const auto kept = static_cast<uint16_t>((flags & ~kHasText) | (GetFlags(pos) & kHasText));
    return WriteHeaderUnit(pos, 7, kept);
}

uint16_t CCode48Item::GetTextLength(int32_t pos) {
    if (!IsCode48At(pos)) return 0xFFFF;
    if ((store_->GetChar(pos + 7) & kHasText) == 0) return 0;
    return static_cast<uint16_t>(store_->GetChar(pos + kTextLengthUnit));
}

uint16_t CCode48Item::GetText(int32_t pos, char16_t* buffer, int32_t capacity) {
    const int32_t length = GetLength(pos);
    if (length < 0) return 0xFFFF;
    // A text of 3 units, for example, must sit in an item of 16: 12 fixed units, the count and the
    // text.
    const uint16_t n = GetTextLength(pos);
    // The stored count must agree with the item's length.
    if (n == 0 || length != kFieldItemBaseLength + 1 + n || n > capacity) return 0;
    return store_->GetChars(pos + kTextLengthUnit + 1, n, buffer) == n ? n : 0;
}

int32_t CCode48Item::ReadHeader(int32_t pos, Code48Header& header, CTextAttrRecord* record) {
    if (!IsCode48At(pos)) return 0;
    char16_t units[4] = {};
    if (store_->GetChars(pos + 4, 4, units) != 4) return 0;
    header.value1 = units[0];
    header.value2 = units[1];
    header.value3 = units[2];
    header.flags = units[3];
    header.textLength = GetTextLength(pos);
    if (record != nullptr) static_cast<void>(store_->GetCharAttr(pos, *record));  // out of range gives a blank record
    return 1;
}

int32_t CCode48Item::SetValue1(int32_t pos, uint16_t value) { return WriteHeaderUnit(pos, 4, value); }
int32_t CCode48Item::SetValue2(int32_t pos, uint16_t value) { return WriteHeaderUnit(pos, 5, value); }
int32_t CCode48Item::SetValue3(int32_t pos, uint16_t value) {
    return IsCode48At(pos) ? WriteHeaderUnit(pos, 6, value) : 0xFFFF;
}

int32_t CCode48Item::Insert(int32_t pos, uint16_t value1, uint16_t value2, uint16_t value3, uint16_t flags, int32_t n,
                            const char16_t* text, const CTextAttrRecord* record) {
    if (store_ == nullptr || n < 0 || n > kMaxTextLength || (n > 0 && text == nullptr)) return 0;
    const bool withText = n > 0;
    // The count comes last so that it can be left off: without a text just the first four units go
    // into the run.
    const char16_t head[5] = {value1, value2, value3,
                              static_cast<char16_t>(withText ? flags | kHasText : flags & ~kHasText),
                              static_cast<char16_t>(n)};
    CItemRunBuilder run;
    const int32_t length = AddFramedItem(run, item_type::kCode48, head, withText ? 5 : 4, text, n, nullptr,
                                         CTextAttrRecord::Blank());
    if (record != nullptr && !run.Failed()) run.RecordAt(0) = *record;
    return run.InsertInto(*store_, pos) == length ? length : 0;
}

int32_t CCode48Item::SetText(int32_t pos, int32_t n, const char16_t* text) {
    Code48Header header;
    CTextAttrRecord record = CTextAttrRecord::Blank();
    const int32_t oldLength = GetLength(pos);
    if (oldLength < 0 || ReadHeader(pos, header, &record) == 0) return 0;
    // Inserting at pos pushes the old item to pos + newLength, where it is then deleted; its
    // header and record had to be read before that. A failed insertion leaves the old item in
    // place. Going from no text to 3 units turns 12 into 16 and returns 4.
    const int32_t newLength = Insert(pos, header.value1, header.value2, header.value3, header.flags, n, text, &record);
    if (newLength == 0) return 0;
    if (store_->DeleteChars(pos + newLength, oldLength) != oldLength) {
        static_cast<void>(store_->DeleteChars(pos, newLength));  // rollback of the units just inserted
        return 0;
    }
    return newLength - oldLength;
}

int32_t CCode48Item::Delete(int32_t pos) {
    const int32_t length = GetLength(pos);
    if (length < 0) return 1;
    const int32_t deleted = store_->DeleteChars(pos, length);
    return deleted > 0 ? deleted : 0;
}

int32_t CCode48Item::DeleteAt(int32_t pos, int32_t n) { return store_ != nullptr ? store_->DeleteChars(pos, n) : 0; }

int32_t CCode48Item::GetCharAttrs(int32_t pos, CTextAttrRecord* records, int32_t n) {
    return store_ != nullptr ? store_->GetCharAttrs(pos, n, records) : 0;
}

}  // namespace vlk
