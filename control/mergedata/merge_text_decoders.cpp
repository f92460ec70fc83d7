#include "control/mergedata/merge_text_decoders.h"

// Not built yet: each decoder consumes and produces nothing, which its caller takes for an
// element it cannot pass and ends the read.
namespace vlk {

int32_t FilterDocumentUnits(std::span<char16_t>, size_t& produced, std::span<const char16_t>, size_t& consumed,
                            DocumentFilterState&, MergeFieldSplitter&) {
    produced = consumed = 0;
    return 1;
}

int32_t DecodeLegacyText(std::span<char16_t>, size_t& produced, std::span<const uint8_t>, size_t& consumed,
                         LegacyTextMode, LegacyDecoderState&, MergeFieldSplitter&) {
    produced = consumed = 0;
    return 1;
}

int32_t DecodeCommaText(std::span<char16_t>, size_t& produced, std::span<const uint8_t>, size_t& consumed,
                        CommaDecodeState&, MergeFieldSplitter&) {
    produced = consumed = 0;
    return 1;
}

int32_t CountCommaFields(std::span<const uint8_t>, size_t& consumed, CommaFieldCount&) {
    consumed = 0;
    return 1;
}

}  // namespace vlk
