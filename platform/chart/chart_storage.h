#pragma once
// The chart model in bytes, and in the stream "ChartData" of an object's storage. Little-endian:
// the mark "KCHT", version 2 (16 bits), the type number (32 bits), flags (8 bits: title,
// subtitle, legend, category-axis title, value-axis title shown), the texts title, subtitle, category-axis title, value-axis title, the
// two axes' and the labels' number formats (each a 32-bit count of UTF-16 units, then the
// units), the categories (32-bit count, each a text) and the series (32-bit count; each a name,
// colour (32 bits), visible (8 bits) and for every value kind a 32-bit count and the values as
// 64-bit IEEE doubles). Version 2 follows the series with their decorations, one fixed record
// each (series_decorations.h: label kinds (8 bits), the two error-bar sets (present 8 bits,
// type 32, amount 64-bit double, style 32, cap width double), drop-line and thrown-spot kinds
// (8 bits each), the two trend lines (present 8 bits, period 32), axis group (8 bits) and plot
// rank (16 bits)); version 1 streams, without them, are read with the defaults. Then, only when the chart has figures, the figures' section
// (chart_figure_bytes.h), which a stream written before figures were kept does not have.
//
// Bytes are read as untrusted: every count is checked against the model's bounds and against
// the bytes that are left before anything is allocated for it.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/chart/chart_model.h"
#include "platform/storage/storage.h"

namespace plat::chart {

inline constexpr char16_t kChartStreamName[] = u"ChartData";
inline constexpr uint32_t kChartMark = 0x5448434B;  // "KCHT"
inline constexpr uint16_t kChartVersion = 2;
inline constexpr uint16_t kChartVersionWithoutDecorations = 1;
// The most bytes a stream of a model within its bounds can hold is far above what is read; a
// stream past this is refused.
inline constexpr size_t kMaxChartBytes = size_t{64} << 20;

// May throw std::bad_alloc.
std::vector<uint8_t> EncodeChart(const ChartModel& model);
// The model the bytes hold into out; false, with out unchanged, for bytes of another form, a
// count past a bound or the bytes, bytes left over, or a type number that names no kind.
[[nodiscard]] bool DecodeChart(std::span<const uint8_t> bytes, ChartModel& out);

// Replaces "ChartData" in the storage.
[[nodiscard]] HRESULT SaveChart(IStorage& storage, const ChartModel& model);
// Reads "ChartData": its failure for a storage without it, STG_E_DOCFILECORRUPT (out unchanged)
// for bytes that are bad.
[[nodiscard]] HRESULT LoadChart(IStorage& storage, ChartModel& out);

}  // namespace plat::chart
