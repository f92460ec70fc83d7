#pragma once
// The stream of kind 0x06: the document's two external-character font files as two 256-byte
// blocks of zero-terminated code page 932 paths (first the full-width file, then the
// half-width one; an empty block names none). It is read, never written.

#include <cstdint>
#include <string_view>

#include "platform/storage/storage.h"

namespace vlk {

class CFontTable;

// Reads both blocks (StreamPass shape once bound to its font table) and sets the named files
// in the font table; relative paths are taken against the folder of documentPath. 1; -1
// without a font table; -2 for a stream shorter than a block; -18 for a path that does not
// convert. Nothing is set unless both blocks read.
[[nodiscard]] int32_t ReadFontPaths(plat::IStream* stream, CFontTable* fonts, std::u16string_view documentPath);

}  // namespace vlk
