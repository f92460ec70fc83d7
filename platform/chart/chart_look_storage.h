#pragma once
// The chart's look (chart_look.h) in a stream "ChartLook" of its own beside the chart's data:
// the mark "KCLK", version 1 (16 bits), then little-endian: blanks, colour set, orientation
// (32 bits each), the two font names (a 32-bit count of UTF-16 units, then the units), flags
// (8 bits: alphabet follows kanji, plot area automatic, depth look, painted under the plot,
// percentage), the plot area's left, top, width and height, the depth, the median type and the
// box style (32 bits each). Read as untrusted: every number is checked against the bound a put
// keeps to, a name against the text bound and the bytes left; bytes left over are refused.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/chart/chart_look.h"
#include "platform/storage/storage.h"

namespace plat::chart {

inline constexpr char16_t kLookStreamName[] = u"ChartLook";

std::vector<uint8_t> EncodeLook(const ChartLook& look);
// False, with `out` unchanged, for bytes that are no sound look.
[[nodiscard]] bool DecodeLook(std::span<const uint8_t> bytes, ChartLook& out);

[[nodiscard]] HRESULT SaveLook(IStorage& storage, const ChartLook& look);
// A storage without the stream leaves `out` as it is and answers S_FALSE (a chart kept before
// its look was); damaged bytes answer STG_E_DOCFILECORRUPT with `out` unchanged.
[[nodiscard]] HRESULT LoadLook(IStorage& storage, ChartLook& out);

}  // namespace plat::chart
