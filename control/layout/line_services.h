#pragma once
// The line-building services over the real measurement and breaking rules:
// - CMeasuringService measures items with the character formats, fonts and grid of the area
//   (item_measure.h) and computes a line's height terms from its items (line_metrics.h);
// - CBreakingService applies the Japanese line-breaking rules (line_break_rules.h) with the
//   settings given to it, taking further items through the table's own fill steps.

#include "control/layout/line_break_settings.h"
#include "control/layout/line_building_services.h"

namespace vlk {

class CMeasuringDevice;
class IMeasureContext;

class CMeasuringService : public ILineMeasure {
public:
    CMeasuringService(IMeasureContext& context, CMeasuringDevice& devices) : context_(context), devices_(devices) {}

    int32_t MeasureFillItem(CALineTable& table, int32_t pen) override;
    void ComputeLineMetrics(CALineTable& table, CALayoutLine& line) override;
    int32_t HyphenWidthAt(CALineTable& table, int32_t pos) override;
    void PlaceItemAcross(const CALayoutLine& line, CALineItem& item) override;

private:
    IMeasureContext& context_;
    CMeasuringDevice& devices_;
};

class CBreakingService : public ILineBreakRules {
public:
    // The settings of the area (ReadLineBreakSettings); the caller refreshes them when the
    // paragraph changes.
    LineBreakSettings& Settings() { return settings_; }

    OverflowAction ResolveOverflow(CALineTable& table) override;
    int32_t AlignSegment(CALineTable& table, const CALayoutLine& line, const CALineSegment& segment, int32_t& overflow,
                         int32_t& extra) override;

private:
    LineBreakSettings settings_;
};

}  // namespace vlk
