#pragma once
// Saved chart formats: a chart's kind with the look it keeps (its look beside the data, the line
// and fill of its elements and of its series by position), under a name, and the formats file
// that holds them. The file: the mark "KCFM", version 1 (16 bits), a 32-bit count, then each
// format's name (a 32-bit count of UTF-16 units, then the units), type number (32 bits), look
// (chart_look_storage.h's bytes behind a 32-bit length), the five element looks and a 32-bit
// count of series looks, then those (element_storage.h's look bytes).
//
// The file is read as untrusted: it is refused past kMaxFormatsFileBytes, and every count,
// type, look and name is checked against its bound and the bytes left.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chart/chart_model.h"

namespace plat::chart {

inline constexpr size_t kMaxChartFormats = 256;
inline constexpr size_t kMaxFormatNameUnits = 255;
inline constexpr size_t kMaxFormatsFileBytes = size_t{16} << 20;

struct ChartFormat {
    std::u16string name;
    int32_t type = 1;
    ChartLook look;
    std::array<ElementLook, kLookElements> elementLooks = DefaultElementLooks();
    std::vector<ElementLook> seriesLooks;  // by series position
    bool operator==(const ChartFormat&) const = default;
};

ChartFormat FormatOfChart(const ChartModel& model, std::u16string name);
// The chart takes the format's kind and looks; its series past the format's keep theirs.
void ApplyFormat(const ChartFormat& format, ChartModel& model);

// May throw std::bad_alloc.
std::vector<uint8_t> EncodeFormats(const std::vector<ChartFormat>& formats);
// False, with `out` unchanged, for bytes that are no sound formats file.
[[nodiscard]] bool DecodeFormats(std::span<const uint8_t> bytes, std::vector<ChartFormat>& out);

// The formats of the file at a local path: 0, with no formats for a file that does not exist;
// the errno of a read that failed; EILSEQ for a file that is no sound formats file.
[[nodiscard]] int ReadFormatsFile(const std::string& path, std::vector<ChartFormat>& out);
// Replaces the file with the formats in one step (readers see the old file or the new one).
[[nodiscard]] int WriteFormatsFile(const std::string& path, const std::vector<ChartFormat>& formats);

}  // namespace plat::chart
