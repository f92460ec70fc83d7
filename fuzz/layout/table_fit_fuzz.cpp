// Ruled-table row descriptions of untrusted units through the fit checks' rules. The input:
//   bytes 0-3: the last cell's column value (32-bit little-endian);
//   bytes 4-15: extent, gap count and gap of a column set-up (three 32-bit values);
//   bytes 16-27: pitch, half positions and the spread base of a grid (three 32-bit values);
//   the rest: a row's grid item as little-endian units (whole 21-unit entries are decoded).
// Whatever the values, the count stays between -1 and half the counted entries rounded up, a
// column is never negative nor, without a negative gap, wider than the extent, and the verdict is one of the three.
// The units also stand for a paragraph's stored attribute entries under a trial change: the
// merged entries are never longer than the stored ones and the trial's, and they read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/areas/paragraph_trial.h"
#include "control/layout/pages/page_box_geometry.h"
#include "control/layout/pages/table_fit_rules.h"
#include "control/layout/pitch_conversions.h"
#include "control/records/line_grid_item.h"
#include "control/textstore/para_attr_data.h"

namespace {

using namespace vlk;

constexpr size_t kHeaderBytes = 28;

void Check(bool condition) {
    if (!condition) std::abort();
}

int32_t Int32At(const uint8_t* data, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return 0;
    std::vector<char16_t> units;
    for (size_t i = kHeaderBytes; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::vector<LineGridEntry> entries;
    std::vector<uint16_t> flags;
    if (DecodeLineGridItem(units, entries)) {
        for (const LineGridEntry& entry : entries) flags.push_back(entry.Flags);
    } else {
        flags.assign(units.begin(), units.end());
    }
    const int32_t cells = CountRowCells(flags, Int32At(data, 0));
    const auto counted = static_cast<int32_t>(std::min<size_t>(flags.size(), kTableFitMaxEntries));
    Check(cells >= -1 && cells <= (counted + 1) / 2);

    const int32_t extent = Int32At(data, 4);
    const int32_t gap = Int32At(data, 12);
    const int32_t width = ColumnSizes(extent, gap, std::clamp(Int32At(data, 8), 0, 9)).size;
    Check(width >= 0 && (gap < 0 || width <= std::max(extent, 0)));

    TableLineFacts facts;
    facts.CrossesCells = true;
    facts.Cells = cells;
    facts.HasParagraphValue = (data[16] & 1) != 0;
    facts.GridMode = data[17] % 3;
    const PitchGrid grid{Int32At(data, 16), Int32At(data, 24), Int32At(data, 20), 0};
    facts.WidthForCells = HalfPitchToOffset(grid, 2 * std::max(cells, 0));
    facts.AvailableWidth = width;
    facts.CharsPerLine = Int32At(data, 20);
    const int verdict = TableLineFit(facts);
    Check(verdict == kTableFitRefused || verdict == kTableFitFits);

    ParagraphTrial trial;
    trial.DropStored = (data[18] & 1) != 0;
    trial.Entries.push_back({static_cast<uint16_t>(data[19] % 4), {static_cast<char16_t>(data[20])}});
    trial.Entries.push_back({2, {}});
    const std::vector<char16_t> merged = MergeTrialEntries(units, trial);
    Check(merged.size() <= units.size() + 3);
    CParaAttrData read{};
    static_cast<void>(ReadParaAttrEntries(merged.data(), static_cast<int32_t>(merged.size()), read));
    return 0;
}
