#pragma once
// Display columns of the caret's line: how many columns the code unit that ends an item takes,
// counted from the start of the line. A wide unit (two bytes in the system's code page, or a
// break code) takes two, a tab runs to the next tab stop, everything else one.

#include <cstdint>

namespace vlk {

class CTextFieldAccess;

// Tab width in columns: the document's default tab width, which for an absolute tab unit is a
// length divided by the line's half pitch ((doublePitch + 1) / 2). A half pitch of 0 leaves no
// width (0), which a tab then counts as one column.
int32_t TabWidthInColumns(int32_t defaultWidth, bool absoluteUnit, int32_t doublePitch);

// Columns a tab takes at the running column sum: to the next multiple of the width; one column
// for a width below 1.
int32_t TabColumns(int32_t sum, int32_t tabWidth);

// Columns of the unit that ends an item at the running sum: 0xFFFF and the soft hyphen 1; a
// unit whose record is marked as a wide cell (marked) 4; a tab by TabColumns; break codes 10-14,
// 16 and 18 two; any other unit two when it needs two bytes in code page 932, else one.
int32_t UnitColumns(uint16_t unit, bool marked, int32_t sum, int32_t tabWidth);

// A field shown by its first parameter's text (flag 0x10) takes as many columns as that text
// has units; resultEnd gets the position after the field's parameters, where the column walk
// goes on. -1 when no such field starts at pos or its parameter cannot be measured.
int32_t FieldTextColumns(CTextFieldAccess& fields, int32_t pos, int32_t& resultEnd);

}  // namespace vlk
