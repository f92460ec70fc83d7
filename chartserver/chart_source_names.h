#pragma once
// The source names a put keeps. A put of a series' values, name or the category labels is typed
// data: the points it sets lose their source names, except an element that is the text of the
// point's own source name (what a data sheet hands back for a linked cell), which keeps the
// point's value and its source.

#include <string>
#include <vector>

#include "common/macro_value.h"

namespace kchart {

// `values` are the numbers read from `put` (NumbersOf); `kept` and `keptSources` the point's
// values and sources before the put. Sets `values` and `sources` to what the series holds after.
void MergeLinkedValues(const kelto::CMacroValue& put, const std::vector<double>& kept,
                       const std::vector<std::u16string>& keptSources, std::vector<double>& values,
                       std::vector<std::u16string>& sources);
// The sources of texts put over ones with `keptSources`: a text equal to its own source keeps it.
std::vector<std::u16string> SourcesOfTexts(const std::vector<std::u16string>& texts,
                                           const std::vector<std::u16string>& keptSources);

}  // namespace kchart
