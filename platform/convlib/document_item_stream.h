#pragma once
// The items that a document keeps for its owner (version key, title, keyword, position names,
// element information ...): blocks of at most kMaxItemBytes by 32-bit item number.
//
// A compound file keeps them in a stream of the library's own in its root, named U+0003
// "DocumentItems" (the document's streams never use names beginning with U+0003). Stream layout,
// big-endian: format word 1; item count (32 bits, at most kMaxDocumentItems); per item, in
// strictly increasing item order: item number (32), block length (32, at most kMaxItemBytes),
// the block's bytes. The stream ends with the last block. Anything else is bad data.

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/storage.h"

namespace plat {

using DocumentItems = std::map<uint32_t, std::vector<uint8_t>>;

inline constexpr size_t kMaxItemBytes = 64 * 1024;
inline constexpr size_t kMaxDocumentItems = 256;
inline constexpr std::u16string_view kDocumentItemsStream = u"\u0003DocumentItems";

// Decodes a stream's bytes: STG_E_DOCFILECORRUPT for bytes that do not follow the layout, and
// then out is untouched.
[[nodiscard]] HRESULT DecodeDocumentItems(std::span<const uint8_t> bytes, DocumentItems& out);
// The stream's bytes for items (at most kMaxDocumentItems, each at most kMaxItemBytes).
std::vector<uint8_t> EncodeDocumentItems(const DocumentItems& items);

// Reads the items of a storage: none when it has no items stream; STG_E_DOCFILECORRUPT for a
// stream that does not follow the layout, else the storage's result.
[[nodiscard]] HRESULT ReadDocumentItems(IStorage* storage, DocumentItems& out);
// Writes (replacing) the items of a storage; a storage without items gets no stream.
[[nodiscard]] HRESULT WriteDocumentItems(IStorage* storage, const DocumentItems& items);

}  // namespace plat
