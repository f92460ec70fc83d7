#pragma once
// The 770-byte page-layout style record of the record streams against a page-layout style of
// the style sheet. Offsets 0-3 belong to the record stream code and 4-37 hold the name; then
// the page format, the line values (characters and pitches, lines, font record, the copied
// length, column gaps, font identifiers, setting bytes), the header and the footer (226 bytes
// each: position and four 56-byte parts), and for stream layouts 4 and 9 the nine area font
// records. A style's unset values take the document page layout's.

#include <cstdint>
#include <string>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/page_setting.h"
#include "control/settingsrecords/record_bytes.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"

namespace vlk::settings_records {

inline constexpr size_t kPageStyleRecordSize = 770;
using PageStyleRecord = Record<kPageStyleRecordSize>;

// The document page layout with the style's set values over it.
CDocPageLayout ResolvedPageLayout(const CPageLayoutStyle& style, const CDocPageLayout& doc);

// Fills the record from offset 38. The style's range codes: kStylePaperRange, kStyleCharsRange,
// kStyleRatioDiffer, kStyleSizeRange; kMissingLayout from the font identifiers or a missing
// header or footer store. The header and footer come from the stores when given, else they are
// written empty.
[[nodiscard]] int32_t WritePageStyleRecord(PageStyleRecord& record, const CPageLayoutStyle& style,
                                           const CDocPageLayout& doc, CDocSerializer& serializer,
                                           const CDocTextStores* stores);

// Fills a style from the record over the document page layout and gives its name; with the
// document's stores it reads the header and footer into the style's decoration records and
// their stores. kOk, or the failure of a header or footer text.
[[nodiscard]] int32_t ReadPageStyleRecord(const PageStyleRecord& record, CPageLayoutStyle& style, std::u16string& name,
                                          const CDocPageLayout& doc, const CDocSerializer& serializer,
                                          const PageSettingDocument* document);

}  // namespace vlk::settings_records
