#pragma once
// Text units turned into plain text: line ends as CR LF, then code page 932 bytes (or UTF-16).
// The array forms take record arrays: 2-byte elements hold units, 1-byte elements hold bytes;
// a missing array, an array of the wrong element size and an append that stores fewer elements
// than given raise the class library's memory exception (what was appended stays). The sink
// form hands the text out a piece at a time, for texts too long to hold again as lines and bytes.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace plat {
class RecordArray;
}

namespace vlk {

// Empties the target and copies the source into it: tab stays; 10, 11, 13, 14, 16 and 18
// become CR LF, 12 becomes 12 LF; other units below 32 and 0xFFFF are dropped. Returns the
// target's length in units.
[[nodiscard]] uint32_t CopyUnitsAsCrLfText(const plat::RecordArray* source, plat::RecordArray* target);
// Empties the target and fills it with the code page 932 bytes of the units; a character
// without a code page 932 form becomes '?'. Returns the target's length in bytes.
[[nodiscard]] uint32_t ConvertUnitsToBytes(const plat::RecordArray* source, plat::RecordArray* target);
// Both steps through a temporary array of units.
[[nodiscard]] uint32_t ExportPlainText(const plat::RecordArray* source, plat::RecordArray* target);

// Both steps over units, a piece at a time, each piece's bytes handed to put(bytes), which
// answers false to stop; with `unicode` the CR LF units are handed out as UTF-16 little-endian
// instead of code page 932. False when put stopped; memory shortage raises std::bad_alloc.
using PlainTextSink = std::function<bool(std::span<const uint8_t> bytes)>;
[[nodiscard]] bool WritePlainText(std::u16string_view units, bool unicode, const PlainTextSink& put);

}  // namespace vlk
