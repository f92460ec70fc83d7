#pragma once
// Address books and calculation tables as the library's table converters read them for print
// merge. Both are compound files whose class information names them and whose stream "Rows"
// holds the table as 8-bit comma-separated text, one row a line (each ended by CR LF or LF):
//   an address book: class "VL Address Book", version 1; its first row names the fields;
//   a calculation table: class "VL Calc Table", version 1; a range of rows is taken from it.
// A conversion gives two memory documents (CreateMemoryDocument) of comma-separated 8-bit text,
// each row ended by CR LF: the field names and the data rows. The caller closes both.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"

namespace plat {

inline constexpr std::u16string_view kAddressBookClass = u"VL Address Book";
inline constexpr uint16_t kAddressBookVersion = 1;
inline constexpr std::u16string_view kCalcTableClass = u"VL Calc Table";
inline constexpr uint16_t kCalcTableVersion = 1;
inline constexpr std::u16string_view kTableRowsStream = u"Rows";
// The most bytes of a "Rows" stream that a conversion takes.
inline constexpr uint32_t kMaxTableRowsBytes = 64u << 20;

// The class texts (the class name, a space and the version) that the calculation-table
// converter reads.
std::vector<std::u16string> CalcTableClassTexts();

// An address book: the names document holds its first row, the data document the others.
// STG_E_FILENOTFOUND without a "Rows" stream; E_INVALIDARG for a longer one than
// kMaxTableRowsBytes; the library's result when the file's storage cannot be opened.
[[nodiscard]] HRESULT ConvertAddressBook(int32_t file, int32_t& names, int32_t& data);

// The rows of a range of a calculation table, "first:last" (1-based row numbers, last at least
// first; a single number is one row): with title the range's first row gives the names and the
// others the data; without, the names document is empty and every row of the range is data.
// E_INVALIDARG for a range of another form; otherwise as ConvertAddressBook.
[[nodiscard]] HRESULT ConvertCalcTable(int32_t file, std::u16string_view range, bool title, int32_t& names,
                                       int32_t& data);

}  // namespace plat
