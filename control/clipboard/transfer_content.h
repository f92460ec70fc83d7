#pragma once
// What a copy or cut hands to the clipboard's data source: the transfer document as the bytes
// of its compound file, what "PasteProperty" says of it, and the copied text in its plain forms.

#include <cstdint>
#include <string>
#include <vector>

#include "control/clipboard/paste_property.h"

namespace vlk {

struct CTransferContent {
    std::vector<uint8_t> document;  // compound-file image holding the "KeltoV8.0" document
    CPasteProperty property;        // as written into the document
    std::u16string text;            // the copied text, line ends as line feeds, items left out
    std::u16string unicodeText;     // the UTF-16 clipboard form: line ends CR LF
    std::vector<uint8_t> ansiText;  // the 8-bit clipboard form: code page 932, line ends CR LF
};

}  // namespace vlk
