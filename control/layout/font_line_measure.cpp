/*
 * Connects line building to font-based measurement by passing the borrowed context and devices,
 * together with the table's current item or finished items, to the free functions of the same
 * names.
 */
#include "control/layout/font_line_measure.h"

#include <algorithm>
#include <span>

#include "control/layout/char_run_cache.h"
#include "control/layout/item_measure.h"
#include "control/layout/line_metrics.h"
#include "control/layout/line_table.h"

namespace vlk {

int32_t CFontLineMeasure::MeasureFillItem(CALineTable& table, int32_t pen) {
    if (table.Fill.ItemIndex == 0 && table.CharRunCache != nullptr) CCharRunCache(*table.CharRunCache).StartLine(table.Fill.Pos);
    return vlk::MeasureFillItem(table, context_, devices_, pen);
}

void CFontLineMeasure::ComputeLineMetrics(CALineTable& table, CALayoutLine& line) {
    if (table.ItemArray == nullptr || table.ItemArray->Capacity() < 2) return;
    const int32_t end = std::clamp(table.LineEndIndex, 0, table.ItemArray->Capacity() - 1);
    // The line's items begin one record into the buffer, which is why the end index is capped at
    // Capacity() - 1.
    const std::span<const CALineItem> items(table.ItemArray->Records.data() + 1, static_cast<size_t>(end));
    vlk::ComputeLineMetrics(line, items, &context_);
}

}  // namespace vlk
