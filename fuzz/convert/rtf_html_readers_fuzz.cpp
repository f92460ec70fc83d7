// Bytes from outside read as RTF and as an HTML page (its units in either byte order, as the
// text load gives them). Nothing may crash or hang; RTF that reads must read again to the same
// text after it was written back by the RTF writer.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "control/convert/html_text.h"
#include "control/convert/rtf_text_reader.h"
#include "control/convert/store_text.h"
#include "control/core/shell/engine_result_codes.h"
#include "control/rtf/rtf_writer.h"
#include "control/textstore/text_store.h"
#include "platform/storage/ole_moniker.h"

namespace {

using namespace vlk;

// The text as a text store keeps it: tabs, paragraph ends and page breaks, no other control units.
std::u16string WrittenForm(const std::u16string& text) {
    std::u16string kept;
    for (const char16_t unit : text) {
        if ((unit >= 0x20 && unit != 0xFFFF) || unit == u'\t' || unit == u'\n' || unit == u'\f') kept.push_back(unit);
    }
    return kept;
}

// The RTF of a text written through a text store; empty when the writer fails.
std::vector<uint8_t> WrittenRtf(const std::u16string& text) {
    CTextStore store(nullptr, 0, false);
    plat::ComPtr<plat::IStream> stream;
    if (!ReplaceStoreText(store, text) || plat::Failed(plat::CreateMemoryStream(stream.Out())) ||
        CRtfWriter().Write(RtfSource{&store}, stream.Get()) != 1) {
        std::abort();
    }
    plat::StatStg stat;
    if (plat::Failed(stream->Stat(&stat, plat::STATFLAG_NONAME)) ||
        plat::Failed(stream->Seek(0, plat::STREAM_SEEK_SET, nullptr))) {
        std::abort();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
    uint32_t read = 0;
    if (plat::Failed(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)) || read != bytes.size()) {
        std::abort();
    }
    return bytes;
}

void ReadRtf(std::span<const uint8_t> bytes) {
    std::u16string text;
    if (ReadRtfText(bytes, text) != engine_result::kOk) return;
    const std::vector<uint8_t> rtf = WrittenRtf(text);
    std::u16string again;
    if (ReadRtfText(rtf, again) != engine_result::kOk || again != WrittenForm(text)) std::abort();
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
