#pragma once
// Conversion of the document page layout into a page-layout style that sets the same page:
// the paper, margins, columns, body format and print settings are copied, every other field
// of the style stays unset and so inherits from the document page layout.

#include <cstdint>

#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

class CDocTextStores;

// With copyTexts each header/footer record of the style gets a new store holding a copy of the
// layout's decoration text; without it the style's records keep the layout's store ids.
// 1 on success; 0 when a store cannot be made, the layout's store is missing or its text
// cannot be copied (the stores made so far stay with the style). The top two bits of the
// document state word of the stores' control are put back afterwards.
[[nodiscard]] int32_t DocLayoutToPageStyle(const CDocPageLayout& layout, CPageLayoutStyle& style, CDocTextStores& stores,
                             bool copyTexts);
// The same without the header/footer records, which stay unset (no store).
void DocLayoutToPageStyleFields(const CDocPageLayout& layout, CPageLayoutStyle& style);

}  // namespace vlk
