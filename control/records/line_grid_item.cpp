#include "control/records/line_grid_item.h"

#include <new>
#include <utility>

#include "control/textstore/attr_block.h"

namespace vlk {

std::vector<char16_t> EncodeLineGridItem(std::span<const LineGridEntry> entries) {
    std::vector<char16_t> units;
    units.reserve(entries.size() * kLineGridEntryUnits);
    for (const LineGridEntry& entry : entries) {
        units.push_back(static_cast<char16_t>(entry.Flags));
        for (size_t k = 0; k < entry.Record.size(); k += 2) {
            units.push_back(static_cast<char16_t>(entry.Record[k] | (entry.Record[k + 1] << 8)));
        }
    }
    return units;
}

bool DecodeLineGridItem(std::span<const char16_t> units, std::vector<LineGridEntry>& entries) {
    if (units.size() % kLineGridEntryUnits != 0) return false;
    std::vector<LineGridEntry> decoded(units.size() / kLineGridEntryUnits);
    const char16_t* in = units.data();
    for (LineGridEntry& entry : decoded) {
        entry.Flags = *in++;
        for (size_t k = 0; k < entry.Record.size(); k += 2, ++in) {
            entry.Record[k] = static_cast<uint8_t>(*in & 0xFF);
            entry.Record[k + 1] = static_cast<uint8_t>(*in >> 8);
        }
    }
    entries = std::move(decoded);
    return true;
}

bool ReadLineGridItem(CTextStore& store, int32_t pos, int32_t expectedCount, std::vector<LineGridEntry>& entries) {
    CAttrBlock block(&store);
    int32_t length = 0;
    // The stored length is checked before anything is read or allocated.
    if (block.Locate(pos) == 0 || block.GetValueLength(kLineGridItemKey, length) == 0 || length < 0 ||
        length % kLineGridEntryUnits != 0 || (expectedCount >= 0 && length != int64_t{expectedCount} * kLineGridEntryUnits)) {
        return false;
    }
    try {
        std::vector<char16_t> units(static_cast<size_t>(length));
        int32_t read = 0;
        if (length > 0 && (block.GetValue(kLineGridItemKey, units.data(), length, read) == 0 || read != length)) {
            return false;
        }
        return DecodeLineGridItem(units, entries);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
