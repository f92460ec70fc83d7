#pragma once
// The measurement that line building uses over the document's measuring devices: every item
// measured with its character format, the font's glyph widths through the run cache, the grid
// spacing and the inter-class spaces (item_measure.h), and the line's height terms from its
// items (line_metrics.h).

#include "control/layout/line_building_services.h"
#include "control/layout/measure_context.h"
#include "control/layout/measuring_devices.h"

namespace vlk {

class CFontLineMeasure : public ILineMeasure {
public:
    // Both are borrowed and outlive the measure.
    CFontLineMeasure(IMeasureContext& context, CMeasuringDevice& devices) : context_(context), devices_(devices) {}

    // The run cache starts afresh with the first item of each line, so that no entry of text
    // measured before an edit serves the line.
    int32_t MeasureFillItem(CALineTable& table, int32_t pen) override;
    // The items before the line's end index.
    void ComputeLineMetrics(CALineTable& table, CALayoutLine& line) override;

private:
    IMeasureContext& context_;
    CMeasuringDevice& devices_;
};

}  // namespace vlk
