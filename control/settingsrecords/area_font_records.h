#pragma once
// The area font records of stream layouts 4 and 9: one 24-byte record for each of the nine
// page-decoration areas: size code, size (1/40 mm), the font identifier block, 78 and a
// spacing percentage.

#include <cstdint>
#include <span>

#include "control/records/doc_serializer.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"

namespace vlk::settings_records {

inline constexpr size_t kAreaFontSize = 24;
inline constexpr size_t kAreaFontsSize = kAreaFontSize * CHeaderFooterRecord::kAreaCount;

// Whether the stream layout carries area font records.
bool HasAreaFonts(const CDocSerializer& serializer);

// Size code 3, the area's size (or the page body's) scaled by the smaller of its percentages
// (each falling back to the body's) and held to 176..1765, the area's font identifiers, 78 and
// the spacing percentage. kOk, or kMissingLayout from the font identifiers.
[[nodiscard]] int32_t WriteAreaFont(std::span<uint8_t, kAreaFontSize> field, const CHeaderFooterRecord& area,
                                    const CDocPageLayout& page, int16_t spacingPercent, CDocSerializer& serializer);
// The area's size and font identifiers from the record.
void ReadAreaFont(std::span<const uint8_t, kAreaFontSize> field, const CDocSerializer& serializer,
                  CHeaderFooterRecord& area);

// The document's nine records: record 0 from area 0 with spacing 0; records 1-4 from area 1
// and 5-8 from area 5, these eight with the body's size as it is and spacing 110.
[[nodiscard]] int32_t WriteDocAreaFonts(std::span<uint8_t, kAreaFontsSize> records, const CDocPageLayout& layout,
                                        CDocSerializer& serializer);
// Each area's size and font identifiers from its record.
void ReadDocAreaFonts(std::span<const uint8_t, kAreaFontsSize> records, const CDocSerializer& serializer,
                      CDocPageLayout& layout);

}  // namespace vlk::settings_records
