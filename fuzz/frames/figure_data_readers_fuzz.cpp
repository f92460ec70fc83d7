// Reads arbitrary bytes as a figure anchor stream and as a "layout_info" stream. Whatever reads
// must encode back to the bytes it was read from.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "control/frames/figure_anchor_list.h"
#include "control/frames/figure_layout_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::vector<vlk::CFigureAnchor> anchors;
    if (vlk::ReadFigureAnchorStream(bytes, anchors)) {
        std::vector<uint8_t> image;
        if (!vlk::EncodeFigureAnchorStream(anchors, image) || image.size() > size) std::abort();
        for (size_t i = 0; i < image.size(); ++i) {
            // The last byte of each record is spare and written as 0.
            const bool spare = i >= 4 && i + 2 < image.size() && (i - 4) % vlk::kFigureAnchorRecordSize == 15;
            if (image[i] != data[i] && !spare) std::abort();
        }
    }
    std::vector<int32_t> ids;
    if (vlk::ReadFigureLayoutInfo(bytes, ids)) {
        const std::vector<uint8_t> image = vlk::EncodeFigureLayoutInfo(ids);
        if (image.size() != size || !std::equal(image.begin(), image.end(), data)) std::abort();
    }
    return 0;
}
