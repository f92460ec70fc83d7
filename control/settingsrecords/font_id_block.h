#pragma once
// The 16-byte font identifier block of the settings records: four 16-bit font numbers of the
// stream, then their four 16-bit kinds. Kind -1 names a font of the stream's table; kinds 2, 3
// and 4 stand for the unset identifier -1 and the slot references -2 (as the first slot) and
// -3 (as the third slot).

#include <array>
#include <cstdint>
#include <span>

#include "control/records/doc_serializer.h"

namespace vlk::settings_records {

inline constexpr size_t kFontIdBlockSize = 16;
using FontIds = std::array<int16_t, 4>;

// Fills the block from the identifiers. An entry that cannot be written falls back: entry 0 on
// the first default font, entry 2 on the second and then on kind 3, entries 1 and 3 on kind 3.
// An entry of kind 3 then takes entry 0's number and entry 3 of kind 4 entry 2's. kMissingLayout
// (with entry 0 written as kind 2, number 0) when entry 0 has no font; else kOk.
[[nodiscard]] int32_t WriteFontIdBlock(std::span<uint8_t, kFontIdBlockSize> block, const FontIds& ids,
                                       CDocSerializer& serializer);

// The identifiers of a block: an unknown kind or number reads as unset; then an unset entry 0
// takes the first default font, an unset entry 2 the second (else -2), an unset entry 1 -2 and
// an unset entry 3 -3.
FontIds ReadFontIdBlock(std::span<const uint8_t, kFontIdBlockSize> block, const CDocSerializer& serializer);

}  // namespace vlk::settings_records
