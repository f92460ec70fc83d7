// The chart figures a clipboard holds: what reads stays within the figures' bounds and encodes
// to bytes that read back the same.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "platform/chart/chart_figure_bytes.h"

using namespace plat::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ChartFigure> figures;
    if (!DecodeFigures(std::span<const uint8_t>(data, size), figures)) return 0;
    kelto::fuzz::Check(figures.size() <= kMaxFigures);
    for (const ChartFigure& figure : figures) kelto::fuzz::Check(IsValidFigure(figure));
    const std::vector<uint8_t> bytes = EncodeFigures(figures);
    std::vector<ChartFigure> again;
    kelto::fuzz::Check(DecodeFigures(bytes, again) && again == figures && EncodeFigures(again) == bytes);
    return 0;
}
