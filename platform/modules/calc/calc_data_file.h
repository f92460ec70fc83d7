#pragma once
// A calculation data file as the two calculation libraries read it: UTF-8 text whose first line
// is "KELTOCALC", then lines "password=<text>" (the file is locked until that password is
// given) and "range=<name><tab><cell range>"; other lines are ignored. A cell range is a cell
// ("B3") or two cells joined by ":" ("A1:C10"), columns A to IV, rows 1 to 65536, letters in
// either case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr size_t kMaxCalcDataBytes = 1 << 20;
inline constexpr size_t kMaxCalcNames = 1000;
inline constexpr size_t kMaxCalcNameUnits = 255;  // names and cell ranges longer are skipped

struct CalcNamedRange {
    std::u16string name;
    std::u16string range;
};

struct CalcDataFile {
    std::optional<std::u16string> password;  // none: not locked
    std::vector<CalcNamedRange> ranges;      // in file order, at most kMaxCalcNames
};

// The file's contents; none for bytes that are no calculation data (or more than the limit).
std::optional<CalcDataFile> ParseCalcDataFile(std::string_view bytes);

// The number of cells of a cell range; none for a text that is no cell range.
std::optional<int64_t> CalcRangeCells(std::u16string_view range);

}  // namespace plat
