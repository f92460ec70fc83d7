#pragma once
// Pasting into the active chart: what the clipboard holds for a chart (text, the chart's own
// graph data, or a drawing), and the paste command that pastes each its way.

#include <cstdint>
#include <string_view>

#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kNothingToPaste = -1;
inline constexpr int32_t kTextToPaste = 1;
inline constexpr int32_t kGraphDataToPaste = 2;
inline constexpr int32_t kDrawingToPaste = 3;

// A clipboard format's class by its name: text, a drawing (the chart server's own figures too),
// or nothing pastable.
int32_t ClassifyClipboardFormat(std::u16string_view name);
// What a paste into the active chart would paste; kNothingToPaste without an active chart or the
// host's macro engine.
int32_t GetChartPasteKind();

// GRAPHPASTE(): text through the paste dialog, graph data by `Paste`, a drawing by `FigurePaste`.
void ChartPasteProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
