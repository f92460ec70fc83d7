#pragma once
// Plain text taken from the clipboard or a drop: UTF-16 text (CF_UNICODETEXT) when offered, else
// code page 932 text (CF_TEXT), read up to its first NUL and never past its block, and made the
// units to insert: a carriage return (alone or followed by a line feed) and a line feed are a
// paragraph end (10), a tab stays, a form feed stays (or is a paragraph end where asked), and every
// other code below 32 is dropped.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/com/ole_interfaces.h"

namespace vlk {

// The units of a text block in one of the two formats (CF_UNICODETEXT or CF_TEXT).
std::u16string DecodePastedText(uint32_t format, std::span<const uint8_t> block, bool formFeedAsBreak);

// The bytes of a format the data object (null: the clipboard) offers in global memory: 1 with the
// bytes; 0 when it does not offer that format so; -7 when the data cannot be taken.
[[nodiscard]] int32_t ReadGlobalFormat(plat::IDataObject* data, uint32_t format, std::vector<uint8_t>& bytes);

// The units of one of the two text formats as the data object (null: the clipboard) offers it: 1
// with the units; 0 when it does not offer that format; -7 when the text cannot be taken.
[[nodiscard]] int32_t ReadPastedTextFormat(plat::IDataObject* data, uint32_t format, bool formFeedAsBreak,
                                           std::u16string* units);
// The same for the text the data object offers, UTF-16 before code page 932; 0 when it offers no
// text.
[[nodiscard]] int32_t ReadPastedText(plat::IDataObject* data, bool formFeedAsBreak, std::u16string* units);

}  // namespace vlk
