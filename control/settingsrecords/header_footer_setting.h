#pragma once
// The header (decoration areas 1 and 2, the top of odd and even pages) and the footer (areas 5
// and 6, the bottom) of the document page layout as the serializer's header and footer records.

#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/settingsrecords/header_footer_parts.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/doc_page_layout.h"

namespace vlk {
class CDocTextStores;
}

namespace vlk::settings_records {

// The header (areas 1 and 2) or the footer (areas 5 and 6) of a layout's nine decoration
// records as a record's parts. bodyCharSize stands for an area without a size of its own.
[[nodiscard]] int32_t HeaderFooterPartsOf(std::span<const CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records,
                                          bool footer, const CDocTextStores& stores, int32_t bottomMargin,
                                          int32_t leftMargin, int32_t bodyCharSize, HeaderFooterParts& out);
// The header and footer parts into the nine decoration records and their stores.
[[nodiscard]] int32_t ApplyHeaderFooterParts(const HeaderFooterParts& header, const HeaderFooterParts& footer,
                                             const CDocSerializer& serializer, const HeaderFooterItemTexts& items,
                                             int32_t bottomMargin, int32_t bodyCharSize, CDocTextStores& stores,
                                             std::span<CHeaderFooterRecord, CHeaderFooterRecord::kAreaCount> records);

// The area settings record (20 bytes) of the page-number area (area 0): shown, placement,
// alignment, the area's further flag and mirroring, and the first characters of its text (at
// most 12 bytes of code page 932). Writing: kOk, kMissingLayout without the area's store. Reading
// puts the text into the area's store, made when it has none: kOk, kMissingLayout when no store
// can be made, kNoMemory when the text does not go in.
inline constexpr size_t kAreaSettingsSize = 20;
[[nodiscard]] int32_t WriteAreaSettings(const CDocPageLayout& layout, const CDocTextStores& stores,
                                        Record<kAreaSettingsSize>& record);
[[nodiscard]] int32_t ReadAreaSettings(const Record<kAreaSettingsSize>& record, CDocTextStores& stores,
                                       CDocPageLayout& layout);

// Hands the serializer the header and footer records, and their texts when a part has text. A
// single part is placed by its area's alignment. kOk; kMissingLayout when an area has no text
// store; kNoMemory when a text cannot be read.
[[nodiscard]] int32_t WriteHeaderFooterSetting(const CDocPageLayout& layout, const CDocTextStores& stores,
                                               CDocSerializer& serializer);

// Reads the header and footer records the serializer holds into the layout's areas 1, 2, 5 and
// 6: shown, distance, alignment and the separate-page-types flag (on areas 1-8), and their
// texts into the areas' stores (made when an area has none), fields from the codes with their
// widths at the area's character size. Without either record nothing changes. kOk;
// kMissingLayout when a store cannot be made; kNoMemory when a text cannot be built.
[[nodiscard]] int32_t ReadHeaderFooterSetting(const CDocSerializer& serializer, const HeaderFooterItemTexts& items,
                                              CDocTextStores& stores, CDocPageLayout& layout);

}  // namespace vlk::settings_records
