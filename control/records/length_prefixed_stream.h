#pragma once
// Streams that hold no records but one run of data after a u32 total length that counts its
// own 4 bytes (the stored-text streams and their segment tables), little-endian.

#include <cstdint>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint32_t kStreamLengthSize = 4;

// Reads the total length at offset 0 into *total: 1, the mapped storage error, or -2 when the
// length word is cut short, is below 4 or runs past the stream's end. The stream is left at
// offset 4.
[[nodiscard]] int32_t ReadStreamTotalLength(plat::IStream* stream, uint32_t* total);

// Reads the data after the total length (total - 4 bytes) into content: 1, -2 as above, -7 when
// memory runs out, or the mapped storage error. The length is checked against the stream
// before anything is allocated.
[[nodiscard]] int32_t ReadLengthPrefixedStream(plat::IStream* stream, std::vector<uint8_t>& content);

}  // namespace vlk
