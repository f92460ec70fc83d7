#pragma once
// The drivers that convert the document's whole page setting between its page layout and the
// serializer's page-setting records.

#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/styles/doc_page_layout.h"

namespace vlk {
class CDocTextStores;
class CLayoutStyleSheet;
}

namespace vlk::settings_records {

// What of the document the drivers read and fill besides its page layout: the text stores of
// the header and footer texts, the current texts of the document-information items that their
// fields show, and the style sheet whose ranked text styles the style-flags record carries.
struct PageSettingDocument {
    CDocTextStores* stores = nullptr;
    HeaderFooterItemTexts items;
    CLayoutStyleSheet* sheet = nullptr;
};

// Hands the serializer, in order, the page format, line and value records, the area settings
// record (with the document's stores), the split and gap records, the header and footer records
// (with the stores), for stream layouts 4 and 9 the nine area font records, the two
// line-breaking records, the base sizes, the two tab records and the style-flags record (with
// the document's style sheet). kOk, or the first failure (the records handed before it stay
// with the serializer).
[[nodiscard]] int32_t WritePageSetting(const CDocPageLayout& layout, CDocSerializer& serializer,
                                       const PageSettingDocument* document = nullptr);

// Reads the records the serializer holds over a copy of the layout (records it lacks leave
// their fields as they were), after setting the fixed line-breaking values that the records
// do not carry. The base-sizes record, when there is one, becomes the serializer's base sizes
// first. With the document's stores the area settings, header and footer records go into the
// layout's areas and their stores; the area font records give the areas their sizes and fonts;
// with its style sheet the style-flags record goes into the ranked text styles. The layout is
// replaced only on kOk (the stores and styles may hold what was read before a failure).
[[nodiscard]] int32_t ReadPageSetting(CDocSerializer& serializer, CDocPageLayout& layout,
                                      const PageSettingDocument* document = nullptr);

}  // namespace vlk::settings_records
