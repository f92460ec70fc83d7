#pragma once
// How pasted data is laid out (the chart's PASTEDATAINFO): series in rows (1) or in columns (2),
// and whether the table's first row and column hold the labels (1) or data (0). The table the
// chart model fills from has the categories in its first row and a series a row, its name first;
// a table without labels gets numbered categories ("1", "2", ...) and series ("系列1", ...).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/chart/chart_model.h"

namespace kchart {

struct PasteLayout {
    int32_t direction = 1;       // "rowcol": 2 series in columns, any other in rows
    int32_t categoryLabels = 1;  // "rowlabels": the categories' labels lead the table
    int32_t seriesLabels = 1;    // "collabels": each series' name leads its line
};

// The table as the model fills from it; nothing for a table past the bounds of what is pasted
// (kMaxClipboardUnits, or more cells than the model's bounds allow).
std::optional<std::u16string> LaidOutTable(std::u16string_view table, const PasteLayout& layout);
// Gives the model's categories and series, just filled from the table laid out, their source
// names: the R1C1 reference of each cell in the pasted table ("" for a label the layout made).
void SetPastedSources(plat::chart::ChartModel& model, std::u16string_view table, const PasteLayout& layout);

}  // namespace kchart
