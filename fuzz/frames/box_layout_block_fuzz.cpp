// Reads arbitrary bytes as a box layout block. A block that reads must write a block that reads
// back to the same record, which then writes the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/frames/box_layout_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vlk::CFrameTextFormat record{};
    vlk::ResetBoxTextLayoutStyle(record);
    const size_t used = vlk::ReadBoxLayoutBlock(std::span(data, size), record);
    if (used == 0) return 0;
    if (used > size) std::abort();
    std::vector<uint8_t> first;
    if (!vlk::EncodeBoxLayoutBlock(record, vlk::BoxLayoutFormat::kCurrent, first)) std::abort();
    vlk::CFrameTextFormat again{};
    vlk::ResetBoxTextLayoutStyle(again);
    if (vlk::ReadBoxLayoutBlock(first, again) != first.size()) std::abort();
    std::vector<uint8_t> second;
    if (!vlk::EncodeBoxLayoutBlock(again, vlk::BoxLayoutFormat::kCurrent, second) || second != first) std::abort();
    return 0;
}
