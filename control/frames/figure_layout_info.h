#pragma once
// The "layout_info" stream of the figure data storage: which layout boxes have drawing data of
// their own. Raw and big-endian, without a chunk head: u32 count n, then n u32 layout ids (the
// layout box's frame index, -1 for an empty slot).

#include <cstdint>
#include <span>
#include <vector>

namespace vlk {

// The ids of a stream image; false, with ids unchanged, when the image is not exactly a count
// and that many ids.
[[nodiscard]] bool ReadFigureLayoutInfo(std::span<const uint8_t> image, std::vector<int32_t>& ids);
// The stream image of ids.
std::vector<uint8_t> EncodeFigureLayoutInfo(std::span<const int32_t> ids);

}  // namespace vlk
