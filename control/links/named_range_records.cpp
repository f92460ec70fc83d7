/*
 * Writes the named range table as two little-endian record bodies, one of names and one of items,
 * and reads them back. Both writers depend on PrepareNamedRanges having run, because it fixes the
 * field numbers they share: an item refers to its name by field number, not by id. Reading the
 * names body adds the names at once and fills nameMap_, whereas reading the items body only fills
 * itemMap_. ResolveItemForRecord joins the two maps and creates an item when it is first asked
 * for.
 */
#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/core/shell/engine_result_codes.h"
#include "control/links/named_range_table.h"
#include "control/records/record_fields.h"
#include "platform/text/code_page_932.h"
#include "platform/util/growable_buffer.h"

namespace vlk {

namespace result = engine_result;

namespace {

constexpr size_t kNamedRecordNameEntry = 38;
constexpr size_t kNamedRecordNameBytes = 32;
constexpr size_t kNamedRecordItemEntry = 10;
constexpr size_t kNamedRecordItemNameAt = 6;
constexpr size_t kNamedRecordItemFlagsAt = 8;
// An offset inside field 0 of the items body; it has nothing to do with the flag offset inside an
// item entry, which merely has the same value.
constexpr size_t kNamedRecordItemListAt = 8;
constexpr uint16_t kNamedRecordMaxNumbers = 32766;

constexpr uint16_t kRecordKindMask = 0x000F;
constexpr uint16_t kRecordBothFields = 0x0010;
constexpr uint16_t kRecordSubtype3 = 0x0080;
constexpr uint16_t kRecordOneFieldGone = 0x0200;

// Packs an item into one word, with the kind in the low four bits. Kinds 2 to 4 are stored one
// lower, 6 and 7 share 1 with kind 2, and any other kind gives 0. Kind 3 with kSubtype3 and both
// fields present becomes 2 | 0x0010 | 0x0080 = 0x0092.
uint16_t RecordFlagsOf(NamedRangeItem item) {
    uint16_t kind = 0;
    switch (item.kind) {
        case 2: kind = 1; break;
        case 3: kind = 2; break;
        case 4: kind = 3; break;
        case 6:
        case 7: kind = 1; break;
        default: break;
    }
    uint16_t flags = kind;
    flags |= (item.flags & NamedRangeItem::kOneFieldGone) != 0 ? kRecordOneFieldGone : kRecordBothFields;
    if ((item.flags & NamedRangeItem::kSubtype3) != 0) flags |= kRecordSubtype3;
    return flags;
}

// Undoes RecordFlagsOf as far as the word allows: 0x0092 gives kind 3 with kSubtype3, but kinds 6
// and 7 come back as 2. Only kRecordOneFieldGone decides whether a field is missing;
// kRecordBothFields is not looked at.
NamedRangeItem ItemOfRecordFlags(uint16_t flags) {
    NamedRangeItem item;
    const uint16_t kind = flags & kRecordKindMask;
    item.kind = kind >= 1 && kind <= 3 ? static_cast<uint16_t>(kind + 1) : 0;
    if ((flags & kRecordOneFieldGone) != 0) item.flags |= NamedRangeItem::kOneFieldGone;
    if ((flags & kRecordSubtype3) != 0) item.flags |= NamedRangeItem::kSubtype3;
    return item;
}

uint16_t LoadRecordWord(const std::string& bytes, size_t at) {
    // The casts to uint8_t stop a char of 0x80 or more from being sign-extended into the other
    // byte. The caller makes sure that at + 1 lies inside the bytes.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

void StoreRecordWord(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// A record body read into a buffer of its own.
class NamedRangeBodyIn {
public:
    int32_t Read(plat::IStream* stream, uint32_t length) {
        if (stream == nullptr) return result::kBadData;
        buffer_ = plat::GrowableBuffer::Create(1);
        if (!buffer_ || fields_.Attach(buffer_.get(), false) == 0) return result::kNoMemory;
        int32_t read = result::kOk;
        (void)fields_.ReadBody(stream, length, &read);
        return read;
    }

    // The bytes of field i, none for a missing field.
    std::optional<std::string> Field(uint16_t i) const {
        if (fields_.HasField(i) == 0) return std::nullopt;
        const uint32_t units = fields_.UnitCount(i);
        std::string bytes(static_cast<size_t>(units) * fields_.UnitSize(i), '\0');
        fields_.GetField(i, 0, units, {reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()});
        return bytes;
    }

    // The field numbers listed in field 0 from byte `at`, after a u16 count.
    int32_t Numbers(size_t at, std::vector<uint16_t>& numbers) const {
        const std::optional<std::string> list = Field(0);
        if (!list || list->size() < at + 2) return result::kBadData;
        const uint16_t count = LoadRecordWord(*list, at);
        // The size check above keeps the subtraction from wrapping. With at = 8, a list of 16
        // bytes has room for (16 - 8 - 2) / 2 = 3 numbers, and a larger count is refused before
        // anything is read past the end.
        if (count > (list->size() - at - 2) / 2) return result::kBadData;
        for (uint16_t i = 0; i < count; ++i) numbers.push_back(LoadRecordWord(*list, at + 2 + 2 * size_t{i}));
        return result::kOk;
    }

    // A field of exactly `size` bytes: 1, -2 when missing, -18 for another length.
    int32_t Entry(uint16_t i, size_t size, std::string& out) const {
        std::optional<std::string> bytes = Field(i);
        if (!bytes) return result::kBadData;
        if (bytes->size() != size) return CNamedRangeTable::kWrongFieldLength;
        out = std::move(*bytes);
        return result::kOk;
    }

private:
    // Declared before fields_, so it is destroyed after it: fields_ is attached to this buffer
    // through a plain pointer.
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    CRecordFields fields_;
};

// Builds a body field by field and writes it.
class NamedRangeBodyOut {
public:
    bool Start() {
        buffer_ = plat::GrowableBuffer::Create(1);
        return buffer_ && fields_.Attach(buffer_.get(), false) != 0 && fields_.Reset() != 0;
    }

    // The length of bytes has to be a multiple of unitSize, since the field is filled in whole
    // units: a list of 3 numbers is 8 bytes, or 4 units of 2. Empty bytes leave a defined field
    // without units and count as success.
    bool Add(uint16_t i, uint16_t unitSize, const std::string& bytes) {
        if (fields_.DefineField(i, unitSize) == 0) return false;
        const uint32_t units = static_cast<uint32_t>(bytes.size() / unitSize);
        return units == 0 ||
               fields_.InsertUnits(i, 0, units, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}) == units;
    }

    uint32_t Write(plat::IStream* stream, int32_t* code) const { return fields_.WriteBody(stream, code); }

private:
    std::unique_ptr<plat::GrowableBuffer> buffer_;
    CRecordFields fields_;
};

// Field 0 of a body: `lead` zero bytes, then a u16 count n and the numbers 1..n.
std::string NamedRangeNumberList(size_t lead, size_t n) {
    // With lead 8 and n 2 this makes 14 bytes: 8 zeros, then 02 00, 01 00, 02 00.
    std::string list(lead + 2 + 2 * n, '\0');
    StoreRecordWord(list, lead, static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) StoreRecordWord(list, lead + 2 + 2 * i, static_cast<uint16_t>(i + 1));
    return list;
}

uint32_t FailedNamedBody(int32_t* out, int32_t code) {
    if (out != nullptr) *out = code;
    return 0;
}

}  // namespace

int32_t CNamedRangeTable::PrepareNamedRanges() {
    try {
        recordNames_.clear();
        recordItems_.clear();
        recordItemNumbers_.clear();
        for (const uint16_t id : index_) {
            if (recordNames_.size() >= kNamedRecordMaxNumbers) break;
            recordNames_.push_back(id);
            const std::vector<NamedRangeItem>& items = names_.at(id).Items();
            // The limit counts the items of all names together; once it is reached, further names
            // are still numbered but their items are not.
            for (size_t i = 0; i < items.size() && recordItems_.size() < kNamedRecordMaxNumbers; ++i) {
                if (items[i].IsFree() || (items[i].flags & NamedRangeItem::kSubtype4) != 0) continue;
                recordItems_.emplace_back(id, static_cast<uint16_t>(i));
                // Taken after the item is appended, so the first number is 1 and 0 stays free to
                // mean that an item has none.
                recordItemNumbers_[{id, static_cast<uint16_t>(i)}] = static_cast<uint16_t>(recordItems_.size());
            }
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return static_cast<int32_t>(recordNames_.size());
}

uint32_t CNamedRangeTable::WriteNamedRangesFirst(plat::IStream* stream, int32_t* code) const {
    try {
        NamedRangeBodyOut body;
        if (!body.Start() || !body.Add(0, 2, NamedRangeNumberList(0, recordNames_.size()))) return FailedNamedBody(code, result::kNoMemory);
        for (size_t i = 0; i < recordNames_.size(); ++i) {
            const NamedRange* range = Find(recordNames_[i]);
            if (range == nullptr) return FailedNamedBody(code, result::kWriteFailed);
            std::string entry = plat::Utf16ToCp932Lossy(range->name, kNamedRecordNameBytes);
            entry.resize(kNamedRecordNameEntry, '\0');
            if (!body.Add(static_cast<uint16_t>(i + 1), 1, entry)) return FailedNamedBody(code, result::kNoMemory);
        }
        return body.Write(stream, code);
    } catch (const std::bad_alloc&) {
        return FailedNamedBody(code, result::kNoMemory);
    }
}

uint32_t CNamedRangeTable::WriteNamedRangesSecond(plat::IStream* stream, int32_t* code) const {
    try {
        NamedRangeBodyOut body;
        if (!body.Start() || !body.Add(0, 1, NamedRangeNumberList(kNamedRecordItemListAt, recordItems_.size())))
            return FailedNamedBody(code, result::kNoMemory);
        for (size_t i = 0; i < recordItems_.size(); ++i) {
            const auto [id, item] = recordItems_[i];
            // Numbered by PrepareNamedRanges: a name or item gone since then cannot be written.
            const NamedRange* range = Find(id);
            if (range == nullptr || item >= range->Items().size()) return FailedNamedBody(code, result::kWriteFailed);
            // PrepareNamedRanges lists a name before its items, so the search finds the id. If
            // recordNames_ holds the ids 7 and 3, an item of name 3 gets name field 2.
            const auto nameField =
                static_cast<uint16_t>(std::find(recordNames_.begin(), recordNames_.end(), id) - recordNames_.begin() + 1);
            std::string entry(kNamedRecordItemEntry, '\0');
            StoreRecordWord(entry, kNamedRecordItemNameAt, nameField);
            StoreRecordWord(entry, kNamedRecordItemFlagsAt, RecordFlagsOf(range->Items()[item]));
            if (!body.Add(static_cast<uint16_t>(i + 1), 1, entry)) return FailedNamedBody(code, result::kNoMemory);
        }
        return body.Write(stream, code);
    } catch (const std::bad_alloc&) {
        return FailedNamedBody(code, result::kNoMemory);
    }
}

int32_t CNamedRangeTable::ReadNamedRangesFirst(plat::IStream* stream, uint32_t length) {
    try {
        NamedRangeBodyIn body;
        if (const int32_t read = body.Read(stream, length); read != result::kOk) return read;
        std::vector<uint16_t> numbers;
        if (const int32_t listed = body.Numbers(0, numbers); listed != result::kOk) return listed;
        // Every name is checked before the first one is added.
        std::vector<std::pair<uint16_t, std::u16string>> read;
        for (const uint16_t number : numbers) {
            std::string entry;
            if (const int32_t got = body.Entry(number, kNamedRecordNameEntry, entry); got != result::kOk) return got;
            // The name ends at its first zero byte or after 32 bytes; when there is no zero, find
            // returns npos and the minimum picks 32.
            entry.resize(std::min(entry.find('\0'), kNamedRecordNameBytes));
            std::optional<std::u16string> name = plat::Cp932ToUtf16(entry);
            if (!name || name->empty() || name->size() > NamedRange::kMaxName) return result::kBadData;
            read.emplace_back(number, std::move(*name));
        }
        // Each name counts as new here, even one the table already holds, so the table cannot
        // become full halfway through the adding below.
        if (read.size() > static_cast<size_t>(kMaxNames) - Count()) return result::kBadData;
        nameMap_.clear();
        for (const auto& [number, name] : read) {
            const uint16_t id = FindOrAddName(name, true);
            if (id == kFailed || id == kTableFull) return result::kNoMemory;
            // The key is the name's field number, which is what the items body refers to.
            nameMap_.emplace_back(number, id);
        }
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

int32_t CNamedRangeTable::ReadNamedRangesSecond(plat::IStream* stream, uint32_t length) {
    try {
        NamedRangeBodyIn body;
        if (const int32_t read = body.Read(stream, length); read != result::kOk) return read;
        std::vector<uint16_t> numbers;
        if (const int32_t listed = body.Numbers(kNamedRecordItemListAt, numbers); listed != result::kOk) return listed;
        std::vector<PastedItem> items;
        for (const uint16_t number : numbers) {
            if (number == 0) continue;
            std::string entry;
            if (const int32_t got = body.Entry(number, kNamedRecordItemEntry, entry); got != result::kOk) return got;
            // The old id and old item hold field numbers here, not table ids. kFailed in both new
            // members means not resolved yet.
            items.push_back({LoadRecordWord(entry, kNamedRecordItemNameAt), number, kFailed, kFailed,
                             ItemOfRecordFlags(LoadRecordWord(entry, kNamedRecordItemFlagsAt))});
        }
        // Replaced only after the whole body has been read, so a bad entry leaves the earlier map
        // in place.
        itemMap_ = std::move(items);
    } catch (const std::bad_alloc&) {
        return result::kNoMemory;
    }
    return result::kOk;
}

uint16_t CNamedRangeTable::RecordNumberOfItem(uint16_t id, uint16_t item) const {
    const auto found = recordItemNumbers_.find({id, item});
    return found == recordItemNumbers_.end() ? uint16_t{0} : found->second;
}

// Takes two steps: it turns the item's name field into a table id, then lets ResolvePastedItem add
// the item or return the one added before. If item field 3 names field 2 and nameMap_ maps 2 to id
// 7, the item is added to name 7.
int32_t CNamedRangeTable::ResolveItemForRecord(uint16_t field, uint16_t& id, uint16_t& item) {
    const auto record =
        std::find_if(itemMap_.begin(), itemMap_.end(), [field](const PastedItem& p) { return p.oldItem == field; });
    if (record == itemMap_.end()) return result::kBadData;
    // Looked up here and not while reading the items, so the two bodies may be read in either
    // order.
    if (record->newId == kFailed) {
        const auto name = std::find_if(nameMap_.begin(), nameMap_.end(),
                                       [&](const std::pair<uint16_t, uint16_t>& n) { return n.first == record->oldId; });
        if (name == nameMap_.end()) return result::kBadData;
        record->newId = name->second;
    }
    return ResolvePastedItem(record->oldId, record->oldItem, id, item);
}

}  // namespace vlk
