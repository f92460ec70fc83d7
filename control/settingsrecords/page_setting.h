#pragma once
// The drivers that convert the document's whole page setting between its page layout and the
// serializer's page-setting records.

#include <cstdint>

#include "control/records/doc_serializer.h"
#include "control/settingsrecords/header_footer_codes.h"
#include "control/styles/doc_page_layout.h"

namespace vlk {
class CDocTextStores;
}

namespace vlk::settings_records {

// Where the header and footer texts live: the document's text stores, and the current texts of
// the document-information items that their fields show.
struct HeaderFooterTexts {
    CDocTextStores* stores = nullptr;
    HeaderFooterItemTexts items;
};

// Hands the serializer, in order, the page format, line and value records, the area settings
// record (with texts given), the split and gap records, the header and footer records (with
// texts given), for stream layouts 4 and 9 the nine area font records, the two line-breaking
// records, the base sizes
// and the two tab records. kOk, or the first failure (the records handed before it stay with
// the serializer).
[[nodiscard]] int32_t WritePageSetting(const CDocPageLayout& layout, CDocSerializer& serializer,
                                       const HeaderFooterTexts* texts = nullptr);

// Reads the records the serializer holds over a copy of the layout (records it lacks leave
// their fields as they were), after setting the fixed line-breaking values that the records
// do not carry. The base-sizes record, when there is one, becomes the serializer's base sizes
// first. With texts given, the area settings, header and footer records go into the layout's
// areas and their stores; the area font records give the areas their sizes and fonts. The layout is replaced only on kOk (the stores may hold texts read before a failure).
[[nodiscard]] int32_t ReadPageSetting(CDocSerializer& serializer, CDocPageLayout& layout,
                                      const HeaderFooterTexts* texts = nullptr);

}  // namespace vlk::settings_records
