#pragma once
// The store ids that a page layout keeps through a replacement of its record: the nine
// decoration records and, for the document page layout, the page-number display.

#include <cstdint>

#include "control/styles/doc_page_layout.h"
#include "control/styles/page_layout_style.h"

namespace vlk {

struct DecorationStoreIds {
    int16_t ids[CHeaderFooterRecord::kAreaCount];

    template <class Layout>
    explicit DecorationStoreIds(const Layout& layout) {
        for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) ids[area] = layout.HeaderFooter[area].StoreId;
    }
    template <class Layout>
    void PutInto(Layout& layout) const {
        for (int32_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) layout.HeaderFooter[area].StoreId = ids[area];
    }
};

struct LayoutStoreIds {
    DecorationStoreIds decorations;
    int16_t pageNumber;

    explicit LayoutStoreIds(const CDocPageLayout& layout)
        : decorations(layout), pageNumber(layout.PageNumberStoreId) {}
    void PutInto(CDocPageLayout& layout) const {
        decorations.PutInto(layout);
        layout.PageNumberStoreId = pageNumber;
    }
};

}  // namespace vlk
