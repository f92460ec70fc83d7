#pragma once
// The data sheet as last saved for its rebuilding: per group (1 main, 2 sub) the series names
// and their linked-cell marks, which sheet column holds which series and value selector, and the
// values and marks of the columns of each data layout kind; beside them the last used row and the
// last series column of each group at the save. Arrays are indexed from 1; a field holds nothing
// before its first save. The series counts and the category fields are the data sheet state's
// (data_sheet_state.h).

#include <array>
#include <cstdint>

#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kMemberFields = 3;  // X, Y, Z of data layout kinds 2 and 3
inline constexpr int32_t kStockFields = 4;   // open, high, low, close of kind 4

// One field: element k the values of series k's column (the block's `Value`), and element k of
// the patterns an array of the marks of that column's rows from row 2.
struct SavedColumns {
    kelto::CMacroValue values;
    kelto::CMacroValue patterns;
};

struct SavedGroupSheet {
    kelto::CMacroValue names;         // element k: series k's name cell
    kelto::CMacroValue namePatterns;  // element k: the mark of that cell
    kelto::CMacroValue columnMap;     // (column, 1) the series, (column, 2) the value selector
    SavedColumns single;
    std::array<SavedColumns, kMemberFields> members;
    std::array<SavedColumns, kStockFields> stock;
};

struct SavedSheetData {
    int32_t lastRow = 0;
    int32_t mainLastColumn = 0;
    int32_t subLastColumn = 0;
    std::array<SavedGroupSheet, 2> groups;  // index group number - 1
};

// The one saved sheet of the library (never destroyed; emptied when the library object goes).
SavedSheetData& SavedSheet();
void ClearSavedSheet();

}  // namespace klib
