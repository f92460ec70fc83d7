#pragma once
// A logical palette kept in a stream: a little-endian head (version 0x0300, the entry count, four
// zero bytes) and then each entry as red, green, blue and flags. A missing or empty palette is the
// head alone with count 0.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/storage/storage.h"

namespace vlk {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct LogicalPalette {
    uint16_t version = 0x0300;
    std::vector<PaletteEntry> entries;
};

inline constexpr uint32_t kPaletteHeadSize = 8;

// Reads a palette at the stream's position: true with none for a count of 0, true with the
// palette (version 0x0300) for a whole record, false (none) when the head or the entries are
// cut short.
[[nodiscard]] bool ReadPaletteFromStream(plat::IStream* stream, std::optional<LogicalPalette>* palette);
// Writes the palette (null or empty: the head with count 0) in one write; false unless all of
// it was written.
[[nodiscard]] bool WritePaletteToStream(plat::IStream* stream, const LogicalPalette* palette);

}  // namespace vlk
