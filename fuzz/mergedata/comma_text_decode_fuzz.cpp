// Bytes from outside read as a comma-separated or plain text merge source (a text file, an
// address book, a calculation table): the first byte picks the parsing and the window, the next
// two the record length (at most 1023, beyond the 999 fields a merge table may have); the rest
// is the text. The text is decoded and its fields counted in
// windows as a merge-data source reads them; nothing may crash, hang, stall or run outside its
// window and output.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/mergedata/merge_text_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vlk;
    if (size < 3) return 0;
    const uint8_t selector = data[0];
    const auto recordLength = static_cast<uint16_t>(data[1] | (data[2] & 0x03) << 8);
    const std::span<const uint8_t> text(data + 3, size - 3);
    const size_t window = (selector & 0x02) ? 512 : 4 + (selector >> 4);
    const size_t capacity = (selector & 0x04) ? 256 : 3 + (selector >> 5);

    MergeFieldSplitter splitter;
    splitter.SetRecordLength(recordLength);
    CommaDecodeState state{comma_quote::kNone, (selector & 0x01) != 0};
    kelto::fuzz::RunMergeDecoder<uint8_t>(text, window, capacity, size_t{recordLength} + 2,
                                          [&](std::span<char16_t> out, size_t& produced, auto in, size_t& consumed) {
                                              return DecodeCommaText(out, produced, in, consumed, state, splitter);
                                          });

    CommaFieldCount count;
    size_t position = 0;
    while (position < text.size()) {
        size_t consumed = 0;
        const std::span<const uint8_t> in = text.subspan(position, std::min(window, text.size() - position));
        kelto::fuzz::Check(CountCommaFields(in, consumed, count) == 1);
        kelto::fuzz::Check(consumed > 0 && consumed <= in.size());
        position += consumed;
    }
    EndCommaFieldCount(count);
    // A line has at most one field per byte and one for its end.
    kelto::fuzz::Check(count.largest <= text.size() + 1);
    return 0;
}
