// The row's grid item: the flag words and line records of the grid as the value of key 144 in
// the attribute block that opens the row, 21 units per half position (the flag word, then the
// record's 40 bytes as 20 little-endian units).

#include <algorithm>

#include "control/editing/para_cursor.h"
#include "control/keisen/rows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"

namespace vlk {

namespace {

constexpr uint16_t kGridItemKey = CAttrBlock::kRunKeyAlias;
// One flag word, 4 styles, 16 bytes packed into 8 units and 4 colours of 2 units each: 1 + 4 + 8 +
// 8 = 21.
constexpr int32_t kUnitsPerEntry = 21;

char16_t UnitOfBytes(uint8_t low, uint8_t high) { return static_cast<char16_t>(low | (high << 8)); }

// The field order here is the stored format; RecordOfUnits reads it back in the same order, so the
// two must change together.
void PutRecordUnits(const KeisenLineRecord& record, char16_t* out) {
    // Going through uint16_t keeps the bit pattern of a negative style: -1 is stored as 0xFFFF and
    // read back as -1.
    for (int k = 0; k < 4; ++k) *out++ = static_cast<char16_t>(static_cast<uint16_t>(record.Style[k]));
    const uint8_t bytes[16] = {record.Back[0],   record.Back[1],   record.Back[2],   record.Back[3],
                               record.Corner[0], record.Corner[1], record.Corner[2], record.Corner[3],
                               record.Kept[0],   record.Kept[1],   record.Kept[2],   record.Kept[3],
                               record.Kept[4],   record.Kept[5],   record.Kept[6],   record.Kept[7]};
    for (int k = 0; k < 16; k += 2) *out++ = UnitOfBytes(bytes[k], bytes[k + 1]);
    // The low half goes first: colour 0x00123456 becomes the units 0x3456 and 0x0012.
    for (int k = 0; k < 4; ++k) {
        *out++ = static_cast<char16_t>(record.Color[k] & 0xFFFF);
        *out++ = static_cast<char16_t>(record.Color[k] >> 16);
    }
}

KeisenLineRecord RecordOfUnits(const char16_t* in) {
    KeisenLineRecord record;
    for (int k = 0; k < 4; ++k) record.Style[k] = static_cast<int16_t>(*in++);
    uint8_t bytes[16];
    for (int k = 0; k < 16; k += 2, ++in) {
        bytes[k] = static_cast<uint8_t>(*in & 0xFF);
        bytes[k + 1] = static_cast<uint8_t>(*in >> 8);
    }
    std::copy_n(bytes, 4, record.Back);
    std::copy_n(bytes + 4, 4, record.Corner);
    std::copy_n(bytes + 8, 8, record.Kept);
    for (int k = 0; k < 4; ++k, in += 2) record.Color[k] = static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 16);
    return record;
}

}  // namespace

// A negative count yields an empty vector, as both the size and the loop then come to nothing.
std::vector<char16_t> CKeisenLineGrid::StoreToUnits() const {
    std::vector<char16_t> units(static_cast<size_t>(std::max(count_, 0)) * kUnitsPerEntry);
    for (int32_t i = 0; i < count_; ++i) {
        char16_t* entry = units.data() + static_cast<size_t>(i) * kUnitsPerEntry;
        entry[0] = flags_[static_cast<size_t>(i)];
        PutRecordUnits(records_[static_cast<size_t>(i)], entry + 1);
    }
    return units;
}

// The length must match the row's count exactly, since flags_ and records_ are filled by index and
// not resized here. A mismatch returns before anything is overwritten, and loaded_ is set only
// once every entry is decoded.
int CKeisenLineGrid::LoadFromUnits(std::span<const char16_t> units) {
    if (count_ < 0 || units.size() != static_cast<size_t>(count_) * kUnitsPerEntry) return 0;
    for (int32_t i = 0; i < count_; ++i) {
        const char16_t* entry = units.data() + static_cast<size_t>(i) * kUnitsPerEntry;
        flags_[static_cast<size_t>(i)] = entry[0];
        records_[static_cast<size_t>(i)] = RecordOfUnits(entry + 1);
    }
    loaded_ = true;
    return 1;
}

int CKeisenLineGrid::LoadFromStore(CTextStore& store, int32_t pos) {
    if (count_ < 0) return 0;
    CAttrBlock block(&store);
    int32_t length = 0;
    // The stored length is checked before anything is read or allocated: an item that claims
    // another count than the row's fails whatever it holds.
    const int64_t expected = int64_t{count_} * kUnitsPerEntry;
    if (block.Locate(pos) == 0 || block.GetValueLength(kGridItemKey, length) == 0 || length != expected) return 0;
    std::vector<char16_t> units(static_cast<size_t>(expected));
    int32_t read = 0;
    // An empty grid with a stored length of 0 skips the read and loads as empty. Otherwise the
    // value must arrive whole: a row of 10 units needs all 210.
    if (expected > 0 && (block.GetValue(kGridItemKey, units.data(), length, read) == 0 || read != length)) return 0;
    return LoadFromUnits(units);
}

// Null when there is no cursor, no text accessor or no store behind it; callers must test the
// result.
CTextStore* CKeisenLineGrid::RowStore() const {
    CTextAccessor* text = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    return text != nullptr ? text->GetTextStore() : nullptr;
}

int CKeisenLineGrid::Load() {
    CTextStore* store = RowStore();
    return store != nullptr && firstChar_ >= 0 ? LoadFromStore(*store, firstChar_) : 0;
}

// Returns the length of the row's attribute block after the write, not of the grid item alone; 0
// means failure and sets error_.
int32_t CKeisenLineGrid::Store() {
    if (cursor_ == nullptr || firstChar_ < 0 || count_ < 0) {
        error_ = kErrorText;
        return 0;
    }
    const std::vector<char16_t> units = StoreToUnits();
    CTextStore* store = RowStore();
    CAttrBlock block(store);
    // The null test comes first, so neither the write nor Locate runs without a store. Locate
    // follows the write so that the length returned is that of the block with the new item in it.
    if (store == nullptr || cursor_->SetAttrValueAt(firstChar_, kGridItemKey, static_cast<int32_t>(units.size()), units.data(), row_) == 0 ||
        block.Locate(firstChar_) == 0) {
        error_ = kErrorText;
        return 0;
    }
    return block.Length();
}

int CKeisenLineGrid::RemoveItem() {
    // RemoveParaAttrValue takes no row and so depends on where the cursor stands; the seek must
    // land exactly on row_ before anything is removed.
    if (cursor_ == nullptr || row_ < 0 || cursor_->SeekPara(row_) != row_ || cursor_->RemoveParaAttrValue(kGridItemKey, false) == 0) {
        error_ = kErrorText;
        return 0;
    }
    return 1;
}

}  // namespace vlk
