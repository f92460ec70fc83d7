#pragma once
// The bytes of a macro list, the stream "MacroList" of a macro file or of a document's macro
// storage: a 32-bit count, then per macro its name and its script, each a 32-bit length in UTF-16
// units and its units. Lists written since macros have comments and kinds go on with a trailer:
// the mark "MACX", then per macro its comments (a length and units) and its kind (32 bits). All
// little-endian. Lists without the trailer still read (comments empty, kind 1), and readers
// that know no trailer stop before it. The bytes come from outside: every count and length is
// checked against the bytes left before anything is allocated, and any other trailing bytes
// make the list unreadable, as does a count beyond kMaxMacros.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace khost {

// The kind of a macro that says nothing of its kind.
inline constexpr int32_t kDefaultMacroKind = 1;
// The most macros a list holds.
inline constexpr uint32_t kMaxMacros = 65536;

struct MacroImage {
    std::u16string name;
    std::u16string script;
    std::u16string comments;
    int32_t kind = kDefaultMacroKind;
};

std::vector<uint8_t> EncodeMacroList(std::span<const MacroImage> macros);
// Nothing when the bytes are not a whole macro list.
std::optional<std::vector<MacroImage>> DecodeMacroList(std::span<const uint8_t> bytes);

}  // namespace khost
