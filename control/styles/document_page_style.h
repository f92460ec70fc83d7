#pragma once
// The default page layout of a document file as a page style: read from the document's storage
// (its view styles' record 0x1000, its decoration texts in "Header" and its fonts in "Font")
// without touching any document of the control. The document is outside data: every length
// and count is checked against what the streams hold.

#include "platform/storage/storage.h"

namespace vlk {

class CDocTextStores;
class CFontTable;
struct CPageLayoutStyle;

// The layout as a style into `out`, its decoration texts in new stores of `stores` that `out`
// then names, its fonts those of `fonts` (added there when new). False, with `out` and `stores`
// as they were, when the storage holds no readable page layout.
[[nodiscard]] bool ReadDocumentPageStyle(plat::IStorage* storage, CPageLayoutStyle& out, CDocTextStores& stores,
                                         CFontTable& fonts);

}  // namespace vlk
