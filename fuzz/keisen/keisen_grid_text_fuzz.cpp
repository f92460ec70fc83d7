// Reads arbitrary bytes as a table row's grid data (the values of key 144, little-endian units)
// after two bytes that give the first grid unit and the first column of a row to write. A grid
// that loads writes one unit per four grid units, each a box-drawing character or the
// ideographic space; data that is not whole entries binds nothing and writes nothing.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/keisen/rows/keisen_grid_text.h"
#include "platform/util/record_array.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsGridUnit(char16_t unit) { return unit == u'\u3000' || (unit >= u'\u2500' && unit <= u'\u253C'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int32_t first = data[0] % 16;
    const int32_t column = data[1] % 4;
    std::vector<char16_t> units((size - 2) / 2);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
    }
    plat::RecordArray out(sizeof(char16_t));
    const std::vector<char16_t> padding(static_cast<size_t>(column), u' ');
    if (column > 0) Check(out.Append(padding.data(), static_cast<uint32_t>(column)) == static_cast<uint32_t>(column));
    vlk::CKeisenGridText writer;
    if (writer.Bind(out, units) == 0) {
        Check(writer.WriteRow(column, first, -1) == 0);
        Check(out.Count() == static_cast<uint32_t>(column));
        return 0;
    }
    Check(writer.WriteRow(column, first, -1) == 1);
    const int32_t length = writer.GetGrid().GetLength();
    const int32_t columns = first < length ? (length - first + 3) / 4 : 0;
    Check(out.Count() == static_cast<uint32_t>(column + columns));
    for (uint32_t i = static_cast<uint32_t>(column); i < out.Count(); ++i) {
        char16_t unit = 0;
        Check(out.Read(i, &unit, 1) == 1);
        Check(IsGridUnit(unit));
    }
    return 0;
}
