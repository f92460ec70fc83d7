#pragma once
// Font ids of a page layout or page style made to name the same fonts in another font table:
// the tables of a document, of the named page setups and of the system file's page styles are
// each their own, and a record crossing between them takes its fonts along.

#include "control/styles/font_table.h"

namespace vlk {

// The body, footnote-area and nine decoration font ids of the record that name table fonts
// (the others stand for the standard font or another slot) replaced by the ids of the same
// fonts in `to`, added there when new; a font `to` cannot take becomes no font (-1).
template <class Layout>
void TranslateLayoutFonts(Layout& layout, const CFontTable& from, CFontTable& to) {
    const auto translate = [&](int16_t (&ids)[4]) {
        for (int16_t& id : ids) id = TranslateFontId(id, from, to);
    };
    translate(layout.Body.FontIds);
    translate(layout.FootnoteArea.FontIds);
    for (CHeaderFooterRecord& record : layout.HeaderFooter) translate(record.Format.FontIds);
}

}  // namespace vlk
