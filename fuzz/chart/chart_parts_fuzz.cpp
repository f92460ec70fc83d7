// The stream a chart keeps its parts and its series' groups in: what reads keeps to the bounds a
// put keeps to and encodes to bytes that read back the same.
#include <cstdint>
#include <span>

#include "fuzz/common/fuzz_check.h"
#include "platform/chart/chart_kinds.h"
#include "platform/chart/chart_model.h"
#include "platform/chart/chart_parts_storage.h"

using namespace plat::chart;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChartModel model = SampleChartModel();
    if (!DecodeParts(std::span<const uint8_t>(data, size), model)) return 0;
    const ChartParts& parts = model.parts;
    bool sound = parts.texts.size() <= kMaxAdditionalTexts && KindOfType(parts.subGroupType).has_value() &&
                 parts.titlePosition.size() <= kMaxTextUnits && parts.subTitlePosition.size() <= kMaxTextUnits &&
                 IsTextOrientation(parts.legendOrientation);
    for (const AdditionalText& text : parts.texts) {
        sound = sound && text.text.size() <= kMaxTextUnits && text.left >= 0 && text.left <= kPartPlaceScale &&
                text.top >= 0 && text.top <= kPartPlaceScale && IsTextOrientation(text.orientation);
    }
    for (const ChartSeries& series : model.series) sound = sound && (series.decorations.chartGroup == 1 || series.decorations.chartGroup == 2);
    kelto::fuzz::Check(sound);
    const std::vector<uint8_t> bytes = EncodeParts(model);
    ChartModel again = SampleChartModel();
    kelto::fuzz::Check(DecodeParts(bytes, again) && again == model && EncodeParts(again) == bytes);
    return 0;
}
