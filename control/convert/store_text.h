#pragma once
// A text store's text as one string, and a store's text replaced by a string: what the plain-text
// conversions read and build.

#include <string>
#include <string_view>

namespace vlk {

class CDocTextStores;
class CTextStore;

// The body text store of the document; null when it cannot be had.
CTextStore* BodyTextStore(CDocTextStores* textStores);

// The units of the store before its end-of-text unit.
[[nodiscard]] std::u16string StoreText(CTextStore& store);

// Inserts read text in front of the store's text and then deletes the old text: false (the old
// text kept) when the store refuses. Units that the store does not hold as text (0xFFFF, and
// those below 32 but tab, paragraph end 10 and page break 12) are dropped. A memory shortage
// raises std::bad_alloc or as the store does.
[[nodiscard]] bool ReplaceStoreText(CTextStore& store, std::u16string_view read);

}  // namespace vlk
