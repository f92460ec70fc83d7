#pragma once
// The parts that the document page layout and the page-layout styles share: the nine
// header/footer records and the footnote area. Operations on a whole layout record run these
// beside the record's own field table.

#include <cstddef>
#include <cstdint>
#include <span>

#include "control/styles/area_format.h"
#include "control/styles/font_id_comparison.h"
#include "control/styles/header_footer_record.h"

namespace vlk::layout_parts {

template <class Layout>
void Reset(Layout& layout, bool decoDefaults, bool footnoteDefaults) {
    if (decoDefaults) {
        DefaultHeaderFooterRecords(layout.HeaderFooter);
    } else {
        UnsetHeaderFooterRecords(layout.HeaderFooter);
    }
    if (footnoteDefaults) {
        DefaultAreaFormat(layout.FootnoteArea);
    } else {
        UnsetAreaFormat(layout.FootnoteArea);
    }
}

template <class Layout>
void Copy(Layout& target, const Layout& source) {
    for (std::size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        CopyHeaderFooterRecord(target.HeaderFooter[area], source.HeaderFooter[area]);
    }
    CopyAreaFormat(target.FootnoteArea, source.FootnoteArea);
}

// The header/footer records from firstArea on and the footnote area, each with its font ids.
template <class Layout>
bool Equal(const Layout& a, const Layout& b, std::size_t firstArea, const IFontRecordSource& fonts) {
    for (std::size_t area = firstArea; area < CHeaderFooterRecord::kAreaCount; ++area) {
        const CHeaderFooterRecord& recordA = a.HeaderFooter[area];
        const CHeaderFooterRecord& recordB = b.HeaderFooter[area];
        if (!EqualHeaderFooterRecord(recordA, recordB) ||
            !EqualFontIds(recordA.Format.FontIds, recordB.Format.FontIds, fonts)) {
            return false;
        }
    }
    return EqualAreaFormat(a.FootnoteArea, b.FootnoteArea) &&
           EqualFontIds(a.FootnoteArea.FontIds, b.FootnoteArea.FontIds, fonts);
}

// The parts from and to the layout's little-endian image (whose size the caller checked).
template <class Layout>
void Load(Layout& layout, std::span<const uint8_t> image) {
    for (std::size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        const std::size_t offset = offsetof(Layout, HeaderFooter) + area * CHeaderFooterRecord::kSize;
        // the span is exactly the record's size
        static_cast<void>(layout.HeaderFooter[area].ReadFrom(image.subspan(offset, CHeaderFooterRecord::kSize)));
    }
    // the span is exactly the record's size
    static_cast<void>(layout.FootnoteArea.ReadFrom(image.subspan(offsetof(Layout, FootnoteArea), CAreaFormat::kSize)));
}

template <class Layout>
void Store(const Layout& layout, std::span<uint8_t> image) {
    for (std::size_t area = 0; area < CHeaderFooterRecord::kAreaCount; ++area) {
        const std::size_t offset = offsetof(Layout, HeaderFooter) + area * CHeaderFooterRecord::kSize;
        // the span is exactly the record's size
        static_cast<void>(layout.HeaderFooter[area].WriteTo(image.subspan(offset, CHeaderFooterRecord::kSize)));
    }
    // the span is exactly the record's size
    static_cast<void>(layout.FootnoteArea.WriteTo(image.subspan(offsetof(Layout, FootnoteArea), CAreaFormat::kSize)));
}

}  // namespace vlk::layout_parts
