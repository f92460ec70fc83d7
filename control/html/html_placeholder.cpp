/*
 * Packs three 32-bit values into a field item of 16-bit units, and finds, reads and deletes such
 * items. The output array and the text view share one templated search through two small readers
 * with the same At call, while the text store is walked with CTextFieldAccess. On the array and
 * the view an item is recognised by its first two units alone, so its kind has to be asked for
 * with OutputFieldKind; the store functions check length and kind themselves.
 */
#include "control/html/html_placeholder.h"

#include <algorithm>
#include <array>

#include "control/textstore/text_field_access.h"
#include "control/textstore/text_item_codes.h"
#include "control/textstore/text_store.h"
#include "platform/util/record_array.h"
#include "platform/util/word_packing.h"

namespace vlk {

namespace {

constexpr int32_t kPlaceholderDataOffset = 8;
// Units read at a time while searching the output array.
constexpr uint32_t kSearchBlockUnits = 256;

// Reads the array in blocks of kSearchBlockUnits as positions advance.
class OutputUnitReader {
public:
    explicit OutputUnitReader(const plat::RecordArray& units) : units_(units) {}

    // The unit at pos; false when pos lies outside the array.
    bool At(int64_t pos, char16_t& unit) {
        if (pos < 0 || pos >= units_.Count()) return false;
        const auto at = static_cast<uint32_t>(pos);
        // The block starts at the unit asked for, so a forward walk reloads only on leaving it:
        // after a full load at 300, units 300 to 555 come from the copy. A position before first_
        // also reloads. count_ starts at 0, which forces the first load.
        if (at < first_ || at >= first_ + count_) {
            first_ = at;
            count_ = units_.Read(at, block_.data(), kSearchBlockUnits);
            if (count_ == 0) return false;
        }
        unit = block_[at - first_];
        return true;
    }

private:
    // The array is held by reference but its units are copied into block_, so a reader must not be
    // kept across a change to the array. The functions below make a new one for each call.
    const plat::RecordArray& units_;
    std::array<char16_t, kSearchBlockUnits> block_{};
    uint32_t first_ = 0;
    uint32_t count_ = 0;
};

// The same over a text held whole.
class TextUnitReader {
public:
    explicit TextUnitReader(std::u16string_view units) : units_(units) {}
    bool At(int64_t pos, char16_t& unit) const {
        if (pos < 0 || static_cast<uint64_t>(pos) >= units_.size()) return false;
        unit = units_[static_cast<size_t>(pos)];
        return true;
    }

private:
    std::u16string_view units_;
};

template <class Reader>
bool IsFieldItemWith(Reader& reader, int64_t pos) {
    // Both units must be readable, so an item start that is the very last unit does not count as a
    // field.
    char16_t first = 0;
    char16_t type = 0;
    return reader.At(pos, first) && reader.At(pos + 1, type) && first == item_unit::kItemStart &&
           type == item_type::kField;
}

// The length that units 2-3 of the item at pos give, at least 1; 1 when they cannot be read.
template <class Reader>
int64_t ItemLengthWith(Reader& reader, int64_t pos) {
    char16_t low = 0;
    char16_t high = 0;
    if (!reader.At(pos + 2, low) || !reader.At(pos + 3, high)) return 1;
    // The low unit comes first: units 18 and 0 give 18. The minimum of 1 keeps a search moving
    // when an item states a length of 0.
    return std::max<int64_t>(1, plat::JoinHalves(low, high));
}

template <class Reader>
int32_t FindFieldItemWith(Reader& reader, int64_t start, int64_t last) {
    int64_t pos = start;
    char16_t unit = 0;
    // last is inclusive and limits only where an item starts; the item itself may run past it.
    while (pos <= last && reader.At(pos, unit)) {
        int64_t step = 1;
        char16_t type = 0;
        if (unit == item_unit::kItemStart && reader.At(pos + 1, type)) {
            if (type == item_type::kField) return static_cast<int32_t>(pos);
            // Stepping over the whole item keeps its data from being taken for another item start:
            // an item at 10 with length 18 continues the search at 28. Parameter items have a
            // fixed length, so their units 2-3 are not read as one.
            step = type == item_type::kParam ? kParamItemLength : ItemLengthWith(reader, pos);
        } else if (unit == item_unit::kEndMarkStart) {
            step = kEndMarkLength;
        }
        pos += step;
    }
    return -1;
}

// The three values of a placeholder's six data units.
HtmlPlaceholderData DecodePlaceholderData(const char16_t* data) {
    // Units 1, 0, 5, 0, 3, 0 decode to kind 1, key 5 and entry 3, which is index 2 in the object
    // table.
    return {static_cast<int32_t>(plat::JoinHalves(data[0], data[1])), static_cast<int32_t>(plat::JoinHalves(data[2], data[3])),
            plat::JoinHalves(data[4], data[5])};
}

}  // namespace

int32_t InsertPlaceholderItem(CTextStore& store, int32_t pos, const HtmlPlaceholderData& data) {
    // The casts keep the bit pattern, so a negative kind or key comes back unchanged from
    // DecodePlaceholderData.
    const uint32_t values[3] = {static_cast<uint32_t>(data.kind), static_cast<uint32_t>(data.key), data.entry};
    char16_t units[kHtmlPlaceholderDataUnits];
    for (int i = 0; i < 3; ++i) {
        units[2 * i] = plat::LowHalf(values[i]);
        units[2 * i + 1] = plat::HighHalf(values[i]);
    }
    CTextFieldAccess fields(&store, nullptr);
    return fields.InsertFieldItem(pos, kHtmlPlaceholderKind, kHtmlPlaceholderFlags, 0, units,
                                  kHtmlPlaceholderDataUnits, nullptr);
}

bool IsFieldItemAt(const plat::RecordArray& units, int32_t pos) {
    OutputUnitReader reader(units);
    return IsFieldItemWith(reader, pos);
}

int32_t FindFieldItem(const plat::RecordArray& units, int32_t start, int32_t end) {
    if (start < 0) return -1;
    OutputUnitReader reader(units);
    // An empty array with end -1 gives a last position of -1, so the loop never runs and the
    // result is -1.
    return FindFieldItemWith(reader, start, end < 0 ? int64_t{units.Count()} - 1 : end);
}

uint16_t OutputFieldKind(const plat::RecordArray& units, int32_t pos) {
    OutputUnitReader reader(units);
    char16_t kind = 0xFFFF;
    // The test of pos is needed because pos + 4 could be valid for a negative pos: -2 would read
    // unit 2. Whether an item starts at pos is not checked here.
    return pos >= 0 && reader.At(int64_t{pos} + 4, kind) ? kind : 0xFFFF;
}

bool ReadPlaceholderData(const plat::RecordArray& units, int32_t pos, HtmlPlaceholderData& out) {
    if (!IsFieldItemAt(units, pos)) return false;
    char16_t data[kHtmlPlaceholderDataUnits];
    // The field check has already refused a negative pos, so the cast is sound. On a short read,
    // out keeps its old value.
    if (units.Read(static_cast<uint32_t>(pos) + kPlaceholderDataOffset, data, kHtmlPlaceholderDataUnits) !=
        kHtmlPlaceholderDataUnits) {
        return false;
    }
    out = DecodePlaceholderData(data);
    return true;
}

bool DeletePlaceholderItem(plat::RecordArray& units, int32_t pos) {
    if (!IsFieldItemAt(units, pos)) return false;
    // The count is fixed and not taken from the item, so the caller must know that pos holds a
    // placeholder and not some other field. Later positions move down by 18.
    return units.Delete(static_cast<uint32_t>(pos), kHtmlPlaceholderLength) == kHtmlPlaceholderLength;
}

int32_t FindFieldItem(std::u16string_view units, int32_t start, int32_t end) {
    if (start < 0) return -1;
    TextUnitReader reader(units);
    return FindFieldItemWith(reader, start, end < 0 ? static_cast<int64_t>(units.size()) - 1 : end);
}

int32_t OutputItemLength(std::u16string_view units, int32_t pos) {
    TextUnitReader reader(units);
    char16_t first = 0;
    if (!reader.At(pos, first) || first != item_unit::kItemStart) return 1;
    // The stated length is an unsigned 32-bit value, so it is capped before narrowing and cannot
    // turn negative.
    return static_cast<int32_t>(std::min<int64_t>(ItemLengthWith(reader, pos), INT32_MAX));
}

uint16_t OutputFieldKind(std::u16string_view units, int32_t pos) {
    TextUnitReader reader(units);
    char16_t kind = 0xFFFF;
    return pos >= 0 && reader.At(int64_t{pos} + 4, kind) ? kind : 0xFFFF;
}

bool ReadPlaceholderData(std::u16string_view units, int32_t pos, HtmlPlaceholderData& out) {
    TextUnitReader reader(units);
    // The order matters: the field check proves that pos lies inside the text, so the subtraction
    // after it cannot wrap. All 18 units must be present, though the data ends at unit 13.
    if (pos < 0 || !IsFieldItemWith(reader, pos) ||
        units.size() - static_cast<size_t>(pos) < static_cast<size_t>(kHtmlPlaceholderLength)) {
        return false;
    }
    out = DecodePlaceholderData(units.data() + pos + kPlaceholderDataOffset);
    return true;
}

bool ReadPlaceholderItem(CTextStore& store, int32_t pos, HtmlPlaceholderData& data) {
    char16_t units[kHtmlPlaceholderLength];
    if (store.GetChars(pos, kHtmlPlaceholderLength, units) != kHtmlPlaceholderLength) return false;
    // Stated length and kind must match as well, so other fields are refused and data is written
    // only for a real placeholder.
    if (units[0] != item_unit::kItemStart || units[1] != item_type::kField ||
        plat::JoinHalves(units[2], units[3]) != static_cast<uint32_t>(kHtmlPlaceholderLength) ||
        units[4] != kHtmlPlaceholderKind) {
        return false;
    }
    data = DecodePlaceholderData(units + kPlaceholderDataOffset);
    return true;
}

bool FindPlaceholderItem(CTextStore& store, int32_t& pos, HtmlPlaceholderData& data) {
    CTextFieldAccess fields(&store, nullptr);
    // The search moves its own copy, so pos stays as it was when nothing is found.
    for (int32_t at = pos; fields.NextFieldAt(at, -1) != 0;) {
        if (ReadPlaceholderItem(store, at, data)) {
            pos = at;
            return true;
        }
        // Past the field item, so its data never reads as an item start.
        const int32_t length = fields.GetFieldInt(at);
        at += length > 0 ? length : 1;
    }
    return false;
}

}  // namespace vlk
