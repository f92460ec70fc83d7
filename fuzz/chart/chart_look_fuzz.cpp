// The stream a chart keeps its look in: what reads keeps to the bounds a put keeps to and
// encodes to bytes that read back the same.
#include <cstdint>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/chart/chart_look_storage.h"
#include "platform/chart/chart_model.h"

using namespace plat::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChartLook look;
    if (!DecodeLook(std::span<const uint8_t>(data, size), look)) return 0;
    kelto::fuzz::Check(look.plotArea.left + look.plotArea.width <= kPlotAreaScale &&
                       look.plotArea.top + look.plotArea.height <= kPlotAreaScale &&
                       look.kanjiFont.size() <= kMaxTextUnits && look.alphabetFont.size() <= kMaxTextUnits);
    const std::vector<uint8_t> bytes = EncodeLook(look);
    ChartLook again;
    kelto::fuzz::Check(DecodeLook(bytes, again) && again == look && EncodeLook(again) == bytes);
    return 0;
}
