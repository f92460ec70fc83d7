// Bytes from outside read as the text of a merge-data document: the first byte picks the
// decoder (the code page 932 text of versions 4, 5 or 6, or the UTF-16 text of versions 7 and
// 8), the window and the output; the second the length of an in-field line separator taken from
// the next bytes; the rest is the text. It is decoded in windows as a merge-data source reads
// it; nothing may crash, hang, stall, run outside its window and output, or give more values
// than its items can make of it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/mergedata/merge_text_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const size_t separatorLength = std::min<size_t>(data[1] & 0x03, size - 2);
    const std::span<const uint8_t> text(data + 2 + separatorLength, size - 2 - separatorLength);
    const size_t window = (selector & 0x04) ? 512 : 16 + (selector >> 3);
    const size_t capacity = (selector & 0x08) ? 256 : 3 + (selector >> 4);
    MergeFieldSplitter splitter;
    splitter.SetRecordLength(data[1] >> 2);

    if ((selector & 0x03) == 0) {
        std::vector<char16_t> units(text.size() / 2);
        for (size_t i = 0; i < units.size(); ++i) units[i] = static_cast<char16_t>(text[2 * i] | text[2 * i + 1] << 8);
        DocumentFilterState state;
        kelto::fuzz::RunMergeDecoder<char16_t>(units, window / 2, capacity, 1,
                                               [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
                                                   return FilterDocumentUnits(out, produced, in, consumed, state, splitter);
                                               });
        return 0;
    }
    const auto mode = static_cast<LegacyTextMode>(3 + (selector & 0x03));
    LegacyDecoderState state;
    state.separatorLength = static_cast<uint8_t>(separatorLength);
    std::copy(data + 2, data + 2 + separatorLength, state.separator.begin());
    // Each step gives at most two values, a padded run at most what the output holds, and each
    // of the three runs it may close fills at most its width.
    const size_t valuesPerByte = capacity + 3 * UINT8_MAX + 2;
    kelto::fuzz::RunMergeDecoder<uint8_t>(text, window, capacity, valuesPerByte,
                                          [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
                                              return DecodeLegacyText(out, produced, in, consumed, mode, state, splitter);
                                          });
    kelto::fuzz::Check(state.depth <= kMaxRunNesting);
    return 0;
}
