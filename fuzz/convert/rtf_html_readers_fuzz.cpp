// Bytes from outside read as RTF and as an HTML page (its units in either byte order, as the
// text load gives them). Nothing may crash or hang; RTF that reads must read again to the same
// text after it was written back, in both writer modes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "control/convert/html_text.h"
#include "control/convert/rtf_text_reader.h"
#include "control/convert/rtf_writer.h"
#include "control/core/shell/engine_result_codes.h"

namespace {

using namespace vlk;

// The text as the writer keeps it: its line ends become paragraph ends, other control units go.
std::u16string WrittenForm(const std::u16string& text) {
    std::u16string kept;
    for (const char16_t unit : text) {
        if (unit == u'\r' || unit == 11) {
            kept.push_back(u'\n');
        } else if ((unit >= 0x20 && unit != 0xFFFF) || unit == u'\t' || unit == u'\n' || unit == u'\f') {
            kept.push_back(unit);
        }
    }
    return kept;
}

void ReadRtf(std::span<const uint8_t> bytes) {
    std::u16string text;
    if (ReadRtfText(bytes, text) != engine_result::kOk) return;
    for (const bool wordMode : {false, true}) {
        const std::string rtf = CRtfWriter(wordMode).Convert(text);
        std::u16string again;
        if (ReadRtfText(std::span(reinterpret_cast<const uint8_t*>(rtf.data()), rtf.size()), again) !=
                engine_result::kOk ||
            again != WrittenForm(text)) {
            std::abort();
        }
    }
}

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
    ReadRtf(bytes);
    ReadHtml(bytes);
    return 0;
}
