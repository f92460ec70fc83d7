// Bytes from outside read as one stored paragraph and converted by the paragraph import: byte 0
// picks the paragraph entry's flags (bit 0 a header, bit 1 a ruled-line row, bit 2 line feeds
// dropped, bit 3 narrow bottom lines), byte 1 the row's columns; the rest is n stored bytes
// followed by their n little-endian attribute words. The row's measured characters are those a
// measurement would list: 0xFD and 0xFE codes with their columns, other characters as text.
// Damaged data may fail the conversion with the class library's exception; nothing may crash or
// hang.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "control/records/stored_chars.h"
#include "control/records/stored_text_buffers.h"
#include "control/recordstreams/import_paragraph_source.h"
#include "control/recordstreams/text_import_context.h"
#include "control/textstore/text_store.h"
#include "platform/base/exceptions.h"
#include "platform/util/byte_order.h"

namespace {

using namespace vlk;

class FuzzParagraphs final : public IImportParagraphs {
public:
    const ImportParagraphEntry& ImportEntry() override { return entry; }
    std::span<const MeasuredRowChar> MeasuredChars() override { return chars; }

    ImportParagraphEntry entry;
    std::vector<MeasuredRowChar> chars;
};

constexpr uint8_t kLineCodeLead = 0xFD;
constexpr uint8_t kFirstSilentControl = 0x50;

std::vector<MeasuredRowChar> MeasuredCharsOf(const std::vector<uint8_t>& bytes, const std::vector<uint32_t>& words) {
    std::vector<MeasuredRowChar> chars;
    int32_t column = 0;
    for (size_t at = 0; at < bytes.size();) {
        const size_t length = StoredCharLength(bytes[at]);
        if (length > bytes.size() - at) break;
        const bool code = length == 2 && (bytes[at] == kLineCodeLead ||
                                          (bytes[at] == kStoredControlLead && bytes[at + 1] < kFirstSilentControl));
        chars.push_back({static_cast<uint32_t>(at), code ? bytes[at + 1] : uint8_t{0}, words[at], static_cast<int16_t>(code ? column : -1)});
        column += IsStoredCharDoubleWidth(std::span(bytes).subspan(at, length)) ? 2 : 1;
        at += length;
    }
    return chars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const size_t n = (size - 2) / 5;
    std::vector<uint8_t> bytes(data + 2, data + 2 + n);
    std::vector<uint32_t> words(n);
    for (size_t i = 0; i < n; ++i) words[i] = plat::LoadLittle<uint32_t>(data + 2 + n + 4 * i);

    FuzzParagraphs paragraphs;
    paragraphs.entry.length = static_cast<uint32_t>(n);
    paragraphs.entry.flags = ((selector & 1) != 0 ? paragraph_entry_flag::kHasHeader : 0) |
                             ((selector & 4) != 0 ? paragraph_entry_flag::kDropLineFeeds : 0) |
                             ((selector & 8) != 0 ? paragraph_entry_flag::kNarrowRowLines : 0);
    paragraphs.entry.ruledRow = (selector & 2) != 0;
    paragraphs.entry.rowColumns = data[1];
    paragraphs.chars = MeasuredCharsOf(bytes, words);

    StoredTextBuffers text;
    if (!text.Prepare() || !text.bytes->Insert(0, bytes) || !InsertStoredWords(*text.words, 0, words)) std::abort();
    CTextStore store(nullptr, 0, false);
    CTextImportContext context{StoredTextPass{}};
    context.SetParagraphSource(&paragraphs);
    if (!context.AttachText(text.bytes.get(), text.words.get(), static_cast<uint32_t>(n), &store, -1)) std::abort();
    try {
        const uint32_t consumed = context.ConvertParagraph(static_cast<uint32_t>(n));
        if (consumed != n) std::abort();
    } catch (const plat::CException&) {
        // Damaged data fails the paragraph.
    }
    context.DetachText();
    return 0;
}
