#pragma once
// The chart model as a table of text, the form data is pasted and read back in: rows split at
// line ends, cells at tabs. The first row names the categories (its first cell is passed over),
// each further row is a series: its first cell the name, the rest its single values (a cell that
// is no number a missing value, written back empty). And the model with rows and columns
// exchanged.

#include <optional>
#include <string>
#include <string_view>

#include "platform/chart/chart_model.h"

namespace plat::chart {

// Fills the model's categories and series from a table; false, with the model unchanged, for
// a table past the model's bounds or one with no series.
bool FillFromTable(ChartModel& model, std::u16string_view table);
// The model's categories and series' single values as a table.
std::u16string TableText(const ChartModel& model);
// Categories become series and series categories (names and single values); nothing for a
// model whose points are more than the series bound.
std::optional<ChartModel> Exchanged(const ChartModel& model);

}  // namespace plat::chart
