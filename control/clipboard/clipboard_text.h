#pragma once
// Text in the two clipboard text forms: the document's units made clipboard text (tab kept;
// codes 10, 11, 13, 14, 16 and 18 as CR LF; 12 as 12 LF; every other code below 32 and 0xFFFF
// dropped), then as code page 932 bytes ending 0, 0, 0x1A, or as UTF-16 little-endian ending
// with one 0 unit.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vlk {

struct ClipboardTextForms {
    std::vector<uint8_t> text;         // CF_TEXT
    std::vector<uint8_t> unicodeText;  // CF_UNICODETEXT
};

// Both forms of the units; raises the class library's memory exception when memory runs out.
ClipboardTextForms MakeClipboardTextForms(std::u16string_view units);

}  // namespace vlk
