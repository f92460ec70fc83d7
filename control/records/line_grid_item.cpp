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

// The runs lie inside the block and are read a chunk at a time.
int64_t LineGridRunsLength(CTextStore& store, CAttrBlock& block) {
    constexpr int32_t kRunChunk = 256;
    int32_t valuePos = -1;
    int32_t stored = 0;
    if (block.FindKeyPos(kLineGridItemKey, valuePos, stored) == 0 || stored <= 1) return 0;
    int64_t values = 0;
    char16_t pairs[kRunChunk];
    for (int32_t offset = 1; offset + 1 < stored;) {
        const int32_t n = std::min(kRunChunk, (stored - offset) & ~1);
        if (store.GetChars(valuePos + offset, n, pairs) != n) return 0;
        for (int32_t i = 0; i < n; i += 2) values += int64_t{pairs[i + 1]} + 1;
        offset += n;
    }
    return values;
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

bool ReadLineGridItem(CTextStore& store, int32_t pos, int32_t expectedCount, std::vector<LineGridEntry>& entries) {
    CAttrBlock block(&store);
    int32_t length = 0;
    // The stored length is checked before anything is read or allocated.
    if (block.Locate(pos) == 0 || block.GetValueLength(kLineGridItemKey, length) == 0 || length < 0 ||
        length % kLineGridEntryUnits != 0 || (expectedCount >= 0 && length != int64_t{expectedCount} * kLineGridEntryUnits) ||
        length > LineGridRunsLength(store, block)) {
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
