/*
 * Builds each reference record once and hands out the same const object from then on. The page and
 * document layouts are composed: their own fields are set first, then their footnote area and
 * header/footer records are overwritten with the references of those types. What an encoder omits
 * and what a decoder starts from both rest on these values, so changing one changes the meaning of
 * data already written.
 */
#include "control/styles/codec_references.h"

#include <algorithm>

namespace vlk::attr_codec {

namespace {

template <class Layout>
void PutPartsInReferenceState(Layout& layout) {
    for (CHeaderFooterRecord& record : layout.HeaderFooter) CopyHeaderFooterRecord(record, HeaderFooterReference());
    CopyAreaFormat(layout.FootnoteArea, AreaFormatReference());
}

CTextLayoutStyle MakeTextLayoutReference() {
    CTextLayoutStyle style{};
    PrepareReadTextLayoutStyle(style);
    return style;
}

CAreaFormat MakeAreaFormatReference() {
    CAreaFormat format{};
    UnsetAreaFormat(format);
    return format;
}

CHeaderFooterRecord MakeHeaderFooterReference() {
    CHeaderFooterRecord record{};
    PrepareReadHeaderFooterRecord(record);
    return record;
}

CPageLayoutStyle MakePageLayoutReference() {
    CPageLayoutStyle style{};
    PrepareReadPageLayoutStyle(style);
    PutPartsInReferenceState(style);
    return style;
}

CDocPageLayout MakeDocPageLayoutReference() {
    CDocPageLayout layout{};
    DefaultDocPageLayout(layout);
    PutPartsInReferenceState(layout);
    // Set after DefaultDocPageLayout, which could otherwise replace them. A TopMargin of 3200 is
    // thus left out when encoding and comes back as 3200 when the data has none.
    layout.TopMargin = 3200;
    layout.BottomMargin = 3200;
    layout.RightMargin = 2500;
    layout.CenterMargin = 1000;
    std::fill(std::begin(layout.ColumnGaps), std::end(layout.ColumnGaps), 1000);
    layout.LineCount = 0;
    layout.Stop2Width = 8;
    layout.HangingMode = 1;
    layout.PackingMode = 0;
    layout.DocFlag4359 = 0;
    layout.DocFlag4881 = 0;
    layout.Body.LineSpace = 1000;
    layout.Body.ColumnType = 0;
    layout.Body.AreaFlag45 = 0;
    layout.Body.CharSize = 353;
    layout.Body.CharSpace = 300;
    layout.Body.HyphenationMargin = 500;
    return layout;
}

}  // namespace

const CTextLayoutStyle& TextLayoutReference() {
    // Built on the first call, which the language makes thread-safe, so one reference can use
    // another without depending on the order in which files are initialised.
    static const CTextLayoutStyle reference = MakeTextLayoutReference();
    return reference;
}

const CAreaFormat& AreaFormatReference() {
    static const CAreaFormat reference = MakeAreaFormatReference();
    return reference;
}

const CHeaderFooterRecord& HeaderFooterReference() {
    static const CHeaderFooterRecord reference = MakeHeaderFooterReference();
    return reference;
}

const CPageLayoutStyle& PageLayoutReference() {
    static const CPageLayoutStyle reference = MakePageLayoutReference();
    return reference;
}

const CDocPageLayout& DocPageLayoutReference() {
    static const CDocPageLayout reference = MakeDocPageLayoutReference();
    return reference;
}

}  // namespace vlk::attr_codec
