// The stream a chart keeps its model in: what reads stays within the model's bounds, encodes to
// bytes that read back the same, and draws on a small bitmap without failing.
#include <cstdint>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/chart/chart_drawing.h"
#include "platform/chart/chart_storage.h"
#include "platform/gfx/devices.h"

using namespace plat::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChartModel model;
    if (!DecodeChart(std::span<const uint8_t>(data, size), model)) return 0;
    kelto::fuzz::Check(model.series.size() <= kMaxSeries && model.categories.size() <= kMaxCategories &&
                       model.figures.size() <= kMaxFigures);
    for (const ChartFigure& figure : model.figures) kelto::fuzz::Check(IsValidFigure(figure));
    const std::vector<uint8_t> bytes = EncodeChart(model);
    ChartModel again;
    kelto::fuzz::Check(DecodeChart(bytes, again));
    kelto::fuzz::Check(EncodeChart(again) == bytes);
    constexpr plat::gfx::Rect kBounds{0, 0, 160, 120};
    const auto device = plat::gfx::CreateBitmapDevice(kBounds, 24, plat::gfx::kWhite);
    kelto::fuzz::Check(device && DrawChart(model, *device, kBounds));
    return 0;
}
