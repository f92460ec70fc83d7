#pragma once
// The ruled-line tables of a copy in line units, as "PasteProperty" hands them to a paste: that
// a table row lies in the ranges, the columns of the source's lines and the columns of the widest
// row grid copied, each doubled, so that a paste can refuse a table wider than its lines.

#include <span>

namespace vlk {

class CEditPublic;
struct CPasteProperty;
struct CTransferRange;

// Sets tableInLines, lineMeasure and columnMeasure of `property` from the lines of `ranges`;
// leaves them as they are when no line of the ranges is a table row. A text or line that cannot
// be had ends the walk over its range.
void MeasureLineTables(CEditPublic& root, std::span<const CTransferRange> ranges, CPasteProperty& property);

}  // namespace vlk
