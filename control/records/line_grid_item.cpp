#include "control/records/line_grid_item.h"

#include <algorithm>
#include <new>
#include <utility>

#include "control/textstore/attr_block.h"
#include "control/textstore/text_store.h"
#include "platform/util/byte_order.h"

namespace vlk {

namespace {

// An entry's units after its flag word: the record's bytes in little-endian pairs.
constexpr size_t kRecordUnits = kLineRecordBytes / 2;
static_assert(1 + kRecordUnits == kLineGridEntryUnits);
constexpr size_t kBackOffset = 8;
constexpr size_t kColorOffset = 24;

size_t StyleAt(int32_t segment) { return 2 * static_cast<size_t>(segment); }
size_t BackAt(int32_t segment) { return kBackOffset + static_cast<size_t>(segment); }
size_t ColorAt(int32_t segment) { return kColorOffset + 4 * static_cast<size_t>(segment); }

}  // namespace

namespace {

// Calls visit(value, copies) for each (value, repeat) pair of the run-coded grid item in the
// attached block, in order, until it answers false; false when the item is missing or its
// pairs cannot be read. The pairs lie inside the block and are read a chunk at a time.
template <typename Visit>
bool ForEachRun(CTextStore& store, CAttrBlock& block, Visit visit) {
    constexpr int32_t kRunChunk = 256;
    int32_t valuePos = -1;
    int32_t stored = 0;
    if (block.FindKeyPos(kLineGridItemKey, valuePos, stored) == 0) return false;
    char16_t pairs[kRunChunk];
    for (int32_t offset = 1; offset + 1 < stored;) {
        const int32_t n = std::min(kRunChunk, (stored - offset) & ~1);
        if (store.GetChars(valuePos + offset, n, pairs) != n) return false;
        for (int32_t i = 0; i < n; i += 2) {
            if (!visit(pairs[i], int32_t{pairs[i + 1]} + 1)) return true;
        }
        offset += n;
    }
    return true;
}

// Attaches block to the grid item that governs pos when the item holds whole entries (exactly
// expectedCount when that is >= 0) that its runs back; length receives its values.
bool LocateWholeItem(CTextStore& store, CAttrBlock& block, int32_t pos, int32_t expectedCount, int32_t& length) {
    // The stored length is checked before anything is read or allocated.
    return block.Locate(pos) != 0 && block.GetValueLength(kLineGridItemKey, length) != 0 && length >= 0 &&
           length % kLineGridEntryUnits == 0 &&
           (expectedCount < 0 || length == int64_t{expectedCount} * kLineGridEntryUnits) &&
           length <= LineGridRunsLength(store, block);
}

}  // namespace

int64_t LineGridRunsLength(CTextStore& store, CAttrBlock& block) {
    int64_t values = 0;
    const bool read = ForEachRun(store, block, [&](char16_t, int32_t copies) {
        values += copies;
        return true;
    });
    return read ? values : 0;
}

int16_t LineSegmentStyle(const LineGridEntry& entry, int32_t segment) {
    return plat::LoadLittle<int16_t>(entry.Record.data() + StyleAt(segment));
}

uint32_t LineSegmentColor(const LineGridEntry& entry, int32_t segment) {
    return plat::LoadLittle<uint32_t>(entry.Record.data() + ColorAt(segment));
}

void SetLineSegment(LineGridEntry& entry, int32_t segment, int16_t style, uint32_t color) {
    plat::StoreLittle<int16_t>(entry.Record.data() + StyleAt(segment), style);
    plat::StoreLittle<uint32_t>(entry.Record.data() + ColorAt(segment), color);
}

bool IsNullLineSegment(const LineGridEntry& entry, int32_t segment) { return entry.Record[BackAt(segment)] != 0; }

void SetNullLineSegment(LineGridEntry& entry, int32_t segment, bool null) { entry.Record[BackAt(segment)] = null ? 1 : 0; }

uint16_t ShownLineFlags(const LineGridEntry& entry) {
    // The segments in the order of their flag bits: upper and lower vertical, top and bottom.
    constexpr uint16_t kSegmentBits[] = {keisen_flag::kUpperVertical, keisen_flag::kLowerVertical, keisen_flag::kTopLine,
                                         keisen_flag::kBottomLine};
    uint16_t flags = entry.Flags;
    for (int32_t segment = 0; segment < 4; ++segment) {
        if (IsNullLineSegment(entry, segment)) flags &= static_cast<uint16_t>(~kSegmentBits[segment]);
    }
    return flags;
}

std::vector<char16_t> EncodeLineGridItem(std::span<const LineGridEntry> entries) {
    std::vector<char16_t> units(entries.size() * kLineGridEntryUnits);
    std::span<char16_t> out(units);
    for (const LineGridEntry& entry : entries) {
        out[0] = static_cast<char16_t>(entry.Flags);
        plat::LoadInts<plat::ByteOrder::kLittle>(entry.Record.data(), out.subspan(1, kRecordUnits));
        out = out.subspan(kLineGridEntryUnits);
    }
    return units;
}

bool DecodeLineGridItem(std::span<const char16_t> units, std::vector<LineGridEntry>& entries) {
    if (units.size() % kLineGridEntryUnits != 0) return false;
    std::vector<LineGridEntry> decoded(units.size() / kLineGridEntryUnits);
    std::span<const char16_t> in = units;
    for (LineGridEntry& entry : decoded) {
        entry.Flags = in[0];
        plat::StoreInts<plat::ByteOrder::kLittle>(entry.Record.data(), in.subspan(1, kRecordUnits));
        in = in.subspan(kLineGridEntryUnits);
    }
    entries = std::move(decoded);
    return true;
}

bool LineGridItemIsWhole(CTextStore& store, int32_t pos, int32_t expectedCount) {
    CAttrBlock block(&store);
    int32_t length = 0;
    return LocateWholeItem(store, block, pos, expectedCount, length);
}

bool ReadLineGridItem(CTextStore& store, int32_t pos, int32_t expectedCount, std::vector<LineGridEntry>& entries) {
    CAttrBlock block(&store);
    int32_t length = 0;
    if (!LocateWholeItem(store, block, pos, expectedCount, length)) return false;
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

bool ReadLineGridFlags(CTextStore& store, int32_t pos, int32_t expectedCount, std::vector<uint16_t>& flags) {
    CAttrBlock block(&store);
    int32_t length = 0;
    if (!LocateWholeItem(store, block, pos, expectedCount, length)) return false;
    try {
        std::vector<uint16_t> words(static_cast<size_t>(length / kLineGridEntryUnits));
        // A run covers the values from `at` on; the entries whose flag word (their first value)
        // it covers take its value.
        int32_t at = 0;
        const bool read = ForEachRun(store, block, [&](char16_t value, int32_t copies) {
            const int32_t end = std::min(at + copies, length);
            for (int32_t i = (at + kLineGridEntryUnits - 1) / kLineGridEntryUnits; i * kLineGridEntryUnits < end; ++i) {
                words[static_cast<size_t>(i)] = value;
            }
            at = end;
            return at < length;
        });
        if (!read || at < length) return false;
        flags = std::move(words);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace vlk
