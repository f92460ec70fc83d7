#pragma once
// Whole-stream reads and writes of the library's own streams in a document's root.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/storage.h"

namespace plat {

// The bytes of the stream: STG_E_FILENOTFOUND when the storage has none, STG_E_DOCFILECORRUPT
// when it is longer than maxBytes (nothing larger is read), else the storage's result.
[[nodiscard]] HRESULT ReadLibraryStream(IStorage* storage, std::u16string_view name, size_t maxBytes,
                                        std::vector<uint8_t>& bytes);
// Creates (replacing) the stream with the bytes.
[[nodiscard]] HRESULT WriteLibraryStream(IStorage* storage, std::u16string_view name, std::span<const uint8_t> bytes);
// Removes the stream; a storage without it is left as it is.
[[nodiscard]] HRESULT RemoveLibraryStream(IStorage* storage, std::u16string_view name);

}  // namespace plat
