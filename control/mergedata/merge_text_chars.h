#pragma once
// The characters of code page 932 merge text as the merge-data decoders read them: the byte
// classes, the conversion of a byte or a pair to UTF-16, and the FD codes of the older document
// format.

#include <cstdint>

#include "platform/text/code_page_932.h"

namespace vlk::merge_text {

inline constexpr uint8_t kEndOfFile = 0x1A;
inline constexpr char16_t kIdeographicSpace = 0x3000;

// 0x20-0x7F and 0xA0-0xDF.
constexpr bool IsPrintableByte(uint8_t byte) { return (byte >= 0x20 && byte <= 0x7F) || (byte >= 0xA0 && byte <= 0xDF); }
// A user-defined character: the pair, high byte first, in 0xF040-0xF9FC.
constexpr bool IsUserDefinedPair(uint16_t pair) { return pair >= 0xF040 && pair <= 0xF9FC; }

// The character of a byte standing alone; U+FFFD when it is none.
char16_t SingleByteChar(uint8_t byte);
// The character of a pair, high byte first; U+FFFD when it is none.
char16_t DoubleByteChar(uint16_t pair);
// The character of the FD code FD `code` of the older format.
char16_t FdCodeChar(uint8_t code);

}  // namespace vlk::merge_text
