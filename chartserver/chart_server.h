#pragma once
// The chart server: the chart "VL.Chart.1" as an embedded object of the class registry (the
// stand-in servers' control kind, platform/objects/test_picture.h) whose picture is the chart
// drawn from its model, whose native data is the model (the stream "ChartData" beside the
// object's "CONTENTS") and whose extended dispatch interface is the chart's automation object
// (chart_object.h); and the server's objects made by ProgID for a macro engine's CreateObject.

#include <string_view>

#include "common/dispatch/dispatch_part.h"
#include "platform/com/class_registry.h"

namespace kchart {

inline constexpr char16_t kChartProgId[] = u"VL.Chart.1";
// {6F0C2E2B-4D0B-4E39-9E0B-5A3C1D7C2A11}
inline constexpr plat::CLSID kChartClsid{0x6F0C2E2B, 0x4D0B, 0x4E39, {0x9E, 0x0B, 0x5A, 0x3C, 0x1D, 0x7C, 0x2A, 0x11}};

// Registers "VL.Chart.1" (re-registering replaces it).
[[nodiscard]] plat::HRESULT RegisterChartServer(plat::ClassRegistry& registry);
void UnregisterChartServer(plat::ClassRegistry& registry);

// "VL.Chart.1": a chart of its own (the sample model, embedded nowhere); "VL.ChartFormats.1":
// the chart-format collection (chart_formats_object.h); "VL.DataSheet.1": a data sheet control
// (data_sheet_objects.h); null for a ProgID the server does not
// make.
plat::ComPtr<kelto::CDispatchPart> CreateChartServerObject(std::u16string_view progId);

}  // namespace kchart
