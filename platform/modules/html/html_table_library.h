#pragma once
// The table layout library "vlntb32.dll": our own module that lays a table of the HTML model
// out in character columns (html_table_layout.h has the rules). Entries, bound by name; every
// one answers 0 for a handle it did not give or that was ended:
//
//   NtbInitialize ()            a new layout handle; 0 when memory runs out
//   NtbTerminate (handle)       ends the handle; 1
//   NtbMakeTableData (handle, const HtmlDataBlock* data, const char16_t* text)
//       takes the table of the block's first tag-data handle that holds an
//       HtmlTableDatum (html_model_records.h) and places it on its grid; 1, or 0 when the block holds no table
//       or memory runs out. The text (the table's, that the cells' ranges count in) is not read.
//   NtbGetTable (handle, NtbTableSize* size)
//       the grid's rows and columns: as placed, or as laid out after NtbComputeTableSize; 1
//   NtbComputeTableSize (handle, charsPerLine, minColumnWidth, 1, 1, charWidth10, charHeight10)
//       lays the table out for a line of charsPerLine characters (1 or more), a character
//       charWidth10 ÷ 10 pixels wide (1 or more) and charHeight10 ÷ 10 pixels high; 1, or 0
//       for a bad size, before NtbMakeTableData or when memory runs out
//   NtbGetTableData (handle, row, column, HtmlTableCellData* data)
//       the laid-out cell data of one grid position; 1, or 0 outside the grid or before
//       NtbComputeTableSize

#include <cstdint>
#include <string_view>

#include "platform/modules/module_table.h"

namespace plat {

inline constexpr std::string_view kTableLibraryName = "vlntb32.dll";

struct NtbTableSize {
    int32_t rows = 0;
    int32_t columns = 0;
};

// Registers the module in the table unless a module of that name is there already; true when
// the name can be loaded afterwards.
[[nodiscard]] bool EnsureTableLibraryRegistered(ModuleTable& table);

}  // namespace plat
