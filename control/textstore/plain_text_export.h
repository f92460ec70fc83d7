#pragma once
// Text units turned into plain text: line ends as CR LF, then code page 932 bytes. Sources
// and targets are record arrays: 2-byte elements hold units, 1-byte elements hold bytes. A
// missing array, an array of the wrong element size and an append that stores fewer elements
// than given raise the class library's memory exception (what was appended stays).

#include <cstdint>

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

}  // namespace vlk
