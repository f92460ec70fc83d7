#pragma once
// Queries about the in-text fields of a line: the identifier of the last note mark that a line
// holds from a position on, and the data of the field that encloses the loaded line's current
// item.

#include <cstdint>
#include <span>

#include "control/layout/line_records.h"

namespace vlk {

class CALineTable;

inline constexpr uint16_t kNoMarkId = 0xFFFF;

// For a line whose note marks were collected (line flag kMarksProcessed): the field word of
// the last note mark met while walking the line from position on; kNoMarkId when there is
// none, for other lines and for lines that do not exist. The walk leaves the walker's state
// and the pending lists as they were.
uint16_t GetLastMarkId(CALineTable& table, int32_t line, int32_t position);

// Copies the data of the field that encloses the current item into buffer: 1 when that field
// has data and it fits, else 0 (no current item, no field, no data, damaged or too long data).
[[nodiscard]] int ReadEnclosingField(CALineItemArray& items, std::span<char16_t> buffer);

}  // namespace vlk
