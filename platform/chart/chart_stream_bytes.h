// The bytes of one stream of a chart's storage: written whole into a stream made anew, and read
// back in pieces that grow only with what the stream delivers, up to a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace plat::chart {

// Creates (or replaces) the stream and writes the bytes; STG_E_MEDIUMFULL when not all of them
// were taken.
[[nodiscard]] HRESULT WriteStreamBytes(IStorage& storage, const char16_t* name, const std::vector<uint8_t>& bytes);

// Reads the whole stream into out: the opening's failure as it came, STG_E_DOCFILECORRUPT for a
// stream of more than mostBytes, E_OUTOFMEMORY when the buffer cannot grow.
[[nodiscard]] HRESULT ReadStreamBytes(IStorage& storage, const char16_t* name, size_t mostBytes,
                                      std::vector<uint8_t>& out);

}  // namespace plat::chart
