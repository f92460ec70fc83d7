// The stream a chart keeps its elements' looks and source names in, and the saved chart formats
// file: what reads keeps to the bounds and encodes to bytes that read back the same.
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_check.h"
#include "platform/chart/chart_formats.h"
#include "platform/chart/element_storage.h"

using namespace plat::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ChartModel model = SampleChartModel();
    if (DecodeElements(bytes, model)) {
        const std::vector<uint8_t> encoded = EncodeElements(model);
        ChartModel again = SampleChartModel();
        kelto::fuzz::Check(DecodeElements(encoded, again) && again == model && EncodeElements(again) == encoded);
    }
    std::vector<ChartFormat> formats;
    if (DecodeFormats(bytes, formats)) {
        kelto::fuzz::Check(formats.size() <= kMaxChartFormats);
        const std::vector<uint8_t> encoded = EncodeFormats(formats);
        std::vector<ChartFormat> again;
        kelto::fuzz::Check(DecodeFormats(encoded, again) && again == formats && EncodeFormats(again) == encoded);
    }
    return 0;
}
