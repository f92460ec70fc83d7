#pragma once
// The character map of a composite font that tells readers which text each two-byte glyph code
// shows (a ToUnicode stream).

#include <cstdint>
#include <map>
#include <string>

namespace plat::gfx::pdf {

// The map's stream: each glyph's UTF-8 text as UTF-16; text that is not sound UTF-8 is left out.
std::string ToUnicodeMap(const std::map<uint32_t, std::string>& textByGlyph);

}  // namespace plat::gfx::pdf
