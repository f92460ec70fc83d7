#pragma once
// Inserting a chart: the creation dialog "G作成", the source range pointed and copied to the
// clipboard, the frame making of a "VL.Chart.1" object; when the document control reports the
// new object, the source pasted into it, the registry defaults applied and, for the insertion
// with the wizard, the five wizard pages run (Cancel deletes the new chart).

#include <cstdint>

#include "common/dispatch/dispatch_part.h"
#include "common/macro_args.h"
#include "common/macro_value.h"

namespace klib {

inline constexpr int32_t kNoWindowOpen = 0x01031482;
inline constexpr int32_t kNotOneSourceRange = 0x01031324;
inline constexpr int32_t kSourceRangeUnitRefused = 0x01031325;

// The creation mode (1 plain, 2 with the wizard): the project checked, the dialog shown, the
// frame making started.
void InsertChart(int32_t mode);
// The source range taken (unless the dialog chose no source) and the frame making entered: 1,
// or 0 without a window or document.
int32_t MakeChartFromDialog();
// The document control made the embedded object `item`.
void OnChartObjectMade(kelto::CDispatchPart* item);

// The next wizard page after a move (111 Next, 112 Back) from `page` for the gallery; the same
// page for the moves that lead nowhere (Back on page 1, Next on page 5).
int32_t NextWizardPage(int32_t page, int32_t move, int32_t gallery, bool noSourceData);

// INSERTGRAPH(), INSERTGRAPHTALK().
void InsertGraphProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);
void InsertGraphTalkProcedure(kelto::CMacroArgs& args, kelto::CMacroValue& result);

}  // namespace klib
