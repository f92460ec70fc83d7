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

// Inserts text in front of the store's text and then deletes the old text: false (the old text
// kept) when the store refuses. Raises nothing of its own; a memory shortage of the store
// raises as the store does.
[[nodiscard]] bool ReplaceStoreText(CTextStore& store, std::u16string_view text);

}  // namespace vlk
