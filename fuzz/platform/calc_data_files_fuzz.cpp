// Calculation data files from outside: any bytes parsed; a file that parses holds at most the
// names the limit allows, each name and cell range within its length, and every range's cell
// count, when it is a cell range, is at least one and at most the sheet's cells. The first line
// of the input is also tested as a range text. Anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/modules/calc/calc_data_file.h"
#include "platform/util/utf16_string.h"

namespace {

constexpr int64_t kSheetCells = int64_t{256} * 65536;

void CheckCells(std::u16string_view range) {
    const std::optional<int64_t> cells = plat::CalcRangeCells(range);
    if (cells && (*cells < 1 || *cells > kSheetCells)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckCells(plat::Utf8ToUtf16(bytes.substr(0, bytes.find('\n'))));
    const std::optional<plat::CalcDataFile> file = plat::ParseCalcDataFile(bytes);
    if (!file) return 0;
    if (file->ranges.size() > plat::kMaxCalcNames) std::abort();
    for (const plat::CalcNamedRange& range : file->ranges) {
        if (range.name.empty() || range.name.size() > plat::kMaxCalcNameUnits || range.range.size() > plat::kMaxCalcNameUnits) {
            std::abort();
        }
        CheckCells(range.range);
    }
    return 0;
}
