#pragma once
// The chart's parts (chart_parts.h) and its series' groups in a stream "ChartParts" of their
// own beside the chart's data: the mark "KCPT", version 3 (16 bits), then little-endian: the
// title's and the subtitle's positions (a 32-bit count of UTF-16 units, then the units), the sub
// group's type (32 bits), a 32-bit count of series then each series' group (8 bits), a 32-bit
// count of additional texts then each one's text, visibility (8 bits), left and top (32 bits
// each), and the category and value axes' tick labels: visibility, further class, the unit
// label's visibility and the cell-format link (8 bits each), the unit label's text, type and
// class type (32 bits each), then the orientations (32 bits each, chart_parts.h) of the title,
// the subtitle, the category and value axes' titles, their unit labels and their tick labels,
// each additional text and each series' data labels, and last the legend's entries'.
// Version 1 has no orientations: its texts are horizontal; version 2 has all but the legend's,
// whose entries load horizontal. Read as untrusted: counts against
// their bounds and the bytes left, numbers against the bounds a put keeps to; bytes left over
// are refused.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/chart/chart_model.h"
#include "platform/storage/storage.h"

namespace plat::chart {

inline constexpr char16_t kPartsStreamName[] = u"ChartParts";

std::vector<uint8_t> EncodeParts(const ChartModel& model);
// Sets the model's parts and its series' groups; false, with the model unchanged, for bytes that
// are no sound parts or whose series count is not the model's.
[[nodiscard]] bool DecodeParts(std::span<const uint8_t> bytes, ChartModel& model);

[[nodiscard]] HRESULT SaveParts(IStorage& storage, const ChartModel& model);
// A storage without the stream leaves the model as it is and answers S_FALSE (a chart kept
// before its parts were); damaged bytes answer STG_E_DOCFILECORRUPT with the model unchanged.
[[nodiscard]] HRESULT LoadParts(IStorage& storage, ChartModel& model);

}  // namespace plat::chart
