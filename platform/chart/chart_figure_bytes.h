#pragma once
// The figures of a chart in bytes, little-endian: the mark "KIGS", a 32-bit count, then each
// figure's kind, line colour, line style (32 bits each), weight (a 64-bit IEEE double), arrow
// side (32 bits), fill flag (8 bits), fill colour (32 bits) and its points (a 32-bit count, then
// x and y as 32-bit integers). The same bytes follow a chart's model in "ChartData"
// (chart_storage.h) and stand alone as the figures a chart puts on the clipboard.
//
// Bytes are read as untrusted: counts are checked against kMaxFigures and kMaxFigurePoints and
// against the bytes left before anything is allocated, every figure against IsValidFigure.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/chart/chart_figures.h"
#include "platform/util/byte_order.h"

namespace plat::chart {

void AppendFigures(LittleEndianAppender& out, const std::vector<ChartFigure>& figures);
// The figures at the reader's place into out; false for a wrong mark, a count past a bound or
// the bytes, or a figure out of its bounds (out is then left partly filled: the caller drops it).
[[nodiscard]] bool ReadFigures(LittleEndianReader& in, std::vector<ChartFigure>& out);

// The figures alone. May throw std::bad_alloc.
std::vector<uint8_t> EncodeFigures(const std::vector<ChartFigure>& figures);
// The figures the bytes hold, and nothing after them, into out; false, out unchanged, otherwise.
[[nodiscard]] bool DecodeFigures(std::span<const uint8_t> bytes, std::vector<ChartFigure>& out);

}  // namespace plat::chart
