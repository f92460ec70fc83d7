// Bytes from outside read as an HTML page (its units in either byte order, as the text load
// gives them). Nothing may crash or hang.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "control/convert/html_text.h"

namespace {

using namespace vlk;

void ReadHtml(std::span<const uint8_t> bytes) {
    for (const bool bigEndian : {false, true}) {
        std::u16string markup;
        for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
            markup.push_back(bigEndian ? static_cast<char16_t>(bytes[at] << 8 | bytes[at + 1])
                                       : static_cast<char16_t>(bytes[at + 1] << 8 | bytes[at]));
        }
        const std::u16string paragraphs = ExtractHtmlParagraphs(markup);
        static_cast<void>(HtmlOfParagraphs(paragraphs, u"title"));  // only a crash is a finding
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadHtml(bytes);
    return 0;
}
