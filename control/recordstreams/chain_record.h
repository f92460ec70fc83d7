#pragma once
// Record 0x40B1 of the document record stream: the chain of numbered entries that the text
// export counts. A body of count + 1 fields of unit size 1, each one 16-byte entry {i16 next,
// i16 previous, u16 flags 0x10, i16 number, 8 zero bytes}: field 0 {1, -1, 0}, field b
// {b + 1, b - 1, b}, the last field {-1, count - 1, count}. Nothing reads it back.

#include <cstdint>

#include "platform/storage/storage.h"

namespace vlk {

inline constexpr uint32_t kChainEntrySize = 16;

// Writes the record at the stream's position for a count above 0 (none for 0) and adds its
// size to *total: 1, -7, or the code of a failed write.
[[nodiscard]] int32_t WriteChainRecord(plat::IStream* stream, int32_t count, uint32_t* total);

}  // namespace vlk
