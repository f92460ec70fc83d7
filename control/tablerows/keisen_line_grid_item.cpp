// The row's grid item (line_grid_item.h): the grid's flag words and line records as the value
// of key 144 in the attribute block that opens the row.

#include <algorithm>
#include <array>
#include <span>

#include "control/editing/para_cursor.h"
#include "control/records/line_grid_item.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/textstore/attr_block.h"
#include "control/textstore/text_accessor.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// The record's 40-byte image: little-endian styles, the byte fields, little-endian colours.
constexpr size_t kBackOffset = 8;
// Four back bytes fill 8 to 11 and the four corner marks 12 to 15, so the kept bytes can start at
// 16.
constexpr size_t kCornerOffset = 12;
constexpr size_t kKeptOffset = 16;
constexpr size_t kColorOffset = 24;
// Four colours of 4 bytes from offset 24 on end at 40; a change to the colour array that breaks
// the stored size stops the build here.
static_assert(kColorOffset + sizeof(KeisenLineRecord::Color) == kLineRecordBytes);

// The byte order is fixed, so the stored image does not depend on the machine. RecordOfBytes must
// read the same offsets back.
void RecordToBytes(const KeisenLineRecord& record, std::array<uint8_t, kLineRecordBytes>& bytes) {
    plat::StoreInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<const int16_t>(record.Style));
    std::copy_n(record.Back, 4, bytes.begin() + kBackOffset);
    std::copy_n(record.Corner, 4, bytes.begin() + kCornerOffset);
    // These bytes are not interpreted here; they are carried over so that loading and storing a
    // row does not lose them.
    std::copy_n(record.Kept, 8, bytes.begin() + kKeptOffset);
    plat::StoreInts<plat::ByteOrder::kLittle>(bytes.data() + kColorOffset, std::span<const uint32_t>(record.Color));
}

KeisenLineRecord RecordOfBytes(const std::array<uint8_t, kLineRecordBytes>& bytes) {
    KeisenLineRecord record;
    plat::LoadInts<plat::ByteOrder::kLittle>(bytes.data(), std::span<int16_t>(record.Style));
    std::copy_n(bytes.begin() + kBackOffset, 4, record.Back);
    std::copy_n(bytes.begin() + kCornerOffset, 4, record.Corner);
    std::copy_n(bytes.begin() + kKeptOffset, 8, record.Kept);
    plat::LoadInts<plat::ByteOrder::kLittle>(bytes.data() + kColorOffset, std::span<uint32_t>(record.Color));
    return record;
}

}  // namespace

// A negative count_ gives an empty list; otherwise flags_ and records_ must hold at least count_
// elements.
std::vector<char16_t> CKeisenLineGrid::StoreToUnits() const {
    std::vector<LineGridEntry> entries(static_cast<size_t>(std::max(count_, 0)));
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].Flags = flags_[i];
        RecordToBytes(records_[i], entries[i].Record);
    }
    return EncodeLineGridItem(entries);
}

// Accepts exactly count_ entries. On a mismatch it returns before anything is written, so the grid
// keeps its former lines and loaded_ state.
int CKeisenLineGrid::LoadEntries(const std::vector<LineGridEntry>& entries) {
    if (count_ < 0 || entries.size() != static_cast<size_t>(count_)) return 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        flags_[i] = entries[i].Flags;
        records_[i] = RecordOfBytes(entries[i].Record);
    }
    loaded_ = true;
    return 1;
}

// The length is tested before decoding, so units made for a row of another width are turned down
// early.
int CKeisenLineGrid::LoadFromUnits(std::span<const char16_t> units) {
    std::vector<LineGridEntry> entries;
    return count_ >= 0 && units.size() == static_cast<size_t>(count_) * kLineGridEntryUnits &&
                   DecodeLineGridItem(units, entries)
               ? LoadEntries(entries)
               : 0;
}

int CKeisenLineGrid::LoadFromStore(CTextStore& store, int32_t pos) {
    std::vector<LineGridEntry> entries;
    return count_ >= 0 && ReadLineGridItem(store, pos, count_, entries) ? LoadEntries(entries) : 0;
}

// Returns the number of entries stored at pos, or -1 if there is no block, no item, or a length
// that is not a whole number of entries. It needs no grid, so the count can be read before one is
// set up.
int32_t CKeisenLineGrid::ItemCountAt(CTextStore& store, int32_t pos) {
    CAttrBlock block(&store);
    int32_t length = 0;
    if (block.Locate(pos) == 0 || block.GetValueLength(kLineGridItemKey, length) == 0 || length % kLineGridEntryUnits != 0) {
        return -1;
    }
    return length / kLineGridEntryUnits;
}

CTextStore* CKeisenLineGrid::RowStore() const {
    CTextAccessor* text = cursor_ != nullptr ? cursor_->GetTextAccessor() : nullptr;
    return text != nullptr ? text->GetTextStore() : nullptr;
}

int CKeisenLineGrid::Load() {
    CTextStore* store = RowStore();
    return store != nullptr && firstChar_ >= 0 ? LoadFromStore(*store, firstChar_) : 0;
}

// Reads the flag words alone. records_ stays as it was and loaded_ is not set, so this by itself
// does not make the grid a source for LoadLike.
int CKeisenLineGrid::LoadFlags() {
    CTextStore* store = RowStore();
    return store != nullptr && firstChar_ >= 0 && count_ >= 0 && ReadLineGridFlags(*store, firstChar_, count_, flags_) ? 1 : 0;
}

// Copies another grid instead of reading the store, allowed just when row, width and first
// character agree and that grid is fully loaded.
int CKeisenLineGrid::LoadLike(const CKeisenLineGrid& other) {
    if (!other.loaded_ || other.row_ != row_ || other.count_ != count_ || other.firstChar_ != firstChar_ || count_ < 0) {
        return 0;
    }
    flags_ = other.flags_;
    records_ = other.records_;
    loaded_ = true;
    return 1;
}

// Returns the length of the row's attribute block after the write, not the size of the item, and 0
// on failure.
int32_t CKeisenLineGrid::Store() {
    if (cursor_ == nullptr || firstChar_ < 0 || count_ < 0) {
        error_ = kErrorText;
        return 0;
    }
    const std::vector<char16_t> units = StoreToUnits();
    CTextStore* store = RowStore();
    CAttrBlock block(store);
    // The block is located after the value is set, because the new item can change the length
    // returned below.
    if (store == nullptr || cursor_->SetAttrValueAt(firstChar_, kLineGridItemKey, static_cast<int32_t>(units.size()), units.data(), row_) == 0 ||
        block.Locate(firstChar_) == 0) {
        error_ = kErrorText;
        return 0;
    }
    return block.Length();
}

int CKeisenLineGrid::RemoveItem() {
    // The removal names no row, so the cursor must first stand on this one.
    if (cursor_ == nullptr || row_ < 0 || cursor_->SeekPara(row_) != row_ || cursor_->RemoveParaAttrValue(kLineGridItemKey, false) == 0) {
        error_ = kErrorText;
        return 0;
    }
    return 1;
}

}  // namespace vlk
