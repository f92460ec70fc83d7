#pragma once
// The style-flags record (26 bytes) of the built-in ranked text styles 1-7 (identifiers 0xFFFE -
// rank): a 16-bit indent mode (0 indents from this record, 1 none, 2 from the indent stops),
// each style's ContentLine flag (16-bit, offset 2 + 2 x (rank - 1)), the head indents in
// characters (byte 16 for the page, 24 - rank for each style) and a 16-bit view value at 24.

#include <cstdint>

#include "control/settingsrecords/record_bytes.h"
#include "control/styles/doc_page_layout.h"

namespace vlk {
class CLayoutStyleSheet;
}

namespace vlk::settings_records {

inline constexpr size_t kStyleFlagsSize = 26;

// The flags and head indents (head indent plus head shift) of the styles the sheet has; the page
// keeps no indent and the view value is written 0.
Record<kStyleFlagsSize> WriteStyleFlags(const CLayoutStyleSheet& sheet, const CDocPageLayout& page);

// Makes each missing ranked style 1-7, gives each its head indent (no head shift, end indent 0)
// unless the mode is 1, and sets ContentLine where the flag is set. kOk; kMissingLayout when a
// style cannot be made with its identifier.
[[nodiscard]] int32_t ReadStyleFlags(const Record<kStyleFlagsSize>& record, const CDocPageLayout& page,
                                     CLayoutStyleSheet& sheet);

}  // namespace vlk::settings_records
