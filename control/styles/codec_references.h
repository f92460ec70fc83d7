#pragma once
// The reference records of the attribute-record codec: the state against which an encoder
// compares a record (a field equal to it is not written) and from which a decoder starts.

#include "control/styles/area_format.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/header_footer_record.h"
#include "control/styles/page_layout_style.h"
#include "control/styles/text_layout_style.h"

namespace vlk::attr_codec {

// The unset text-layout style with CharSizeUnit 0.
const CTextLayoutStyle& TextLayoutReference();
// Every field unset.
const CAreaFormat& AreaFormatReference();
// Hidden, margin 500 at the bottom, DecoFlag9 1, the other decoration values 0, the format
// unset and no text store.
const CHeaderFooterRecord& HeaderFooterReference();
// The unset page-layout style with the unit codes 4, 0, 2, 4, 4, SpreadPrint 0, LineCount 0,
// a new print value block, the footnote area and every header/footer record in their
// reference states.
const CPageLayoutStyle& PageLayoutReference();
// The default document page layout with some values of its own (see the definition), the
// footnote area and every header/footer record in their reference states.
const CDocPageLayout& DocPageLayoutReference();

}  // namespace vlk::attr_codec
