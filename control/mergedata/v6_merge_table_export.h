#pragma once
// A version-6 merge table (a document with record stream 0x1F, v6_merge_table.h) checked and
// written out as comma-separated 8-bit text in code page 932: the first line the field names,
// then one line per record, fields separated by a comma and every line ended by CR LF after its
// last field (the record length being the table's field count).

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "control/mergedata/merge_field_splitter.h"
#include "control/mergedata/merge_file_classes.h"

namespace vlk {

// Turns the values of the 8-bit decoder into comma-separated bytes. Characters keep their code
// page 932 form; a field separator gives a comma, a record end CR LF, the table's in-field
// separator a space and a tab stays; other control values give a space; user-defined characters,
// and characters without a code page 932 form, give the full-width space 0x81 0x40.
void EncodeCsvValues(std::span<const char16_t> values, std::vector<uint8_t>& out);

// 1 when the document is of version 6 and holds the merge table stream, -21 when not, -1 when it
// cannot be opened.
[[nodiscard]] int32_t CheckV6MergeTable(int32_t document, IMergeFileClasses& classes = ConversionLibraryFileClasses());

// Writes the table of the document as comma-separated text, handing the bytes to `write` as
// they come (false from it ends the writing, the result unchanged): 1; -21 when the document is
// not a version-6 document with a merge table whose field count can be read; -1 when it cannot
// be opened. A document without its text stream gives the names line only.
using CsvWrite = std::function<bool(std::span<const uint8_t>)>;
[[nodiscard]] int32_t ConvertV6MergeTable(int32_t document, const CsvWrite& write,
                                          IMergeFileClasses& classes = ConversionLibraryFileClasses());

}  // namespace vlk
