// The body text's outline view filter (see narrowed_display_filter.h).

#include "control/layout/pages/narrowed_display_filter.h"

#include "control/core/shell/control_panes_interface.h"
#include "control/core/shell/vireon_control.h"

namespace vlk {

CNarrowedDisplayFilter::CNarrowedDisplayFilter(CVireonControl& control) : control_(control) {
    static_cast<void>(ranges_.Bind(&control));  // a reference is never null
}

bool CNarrowedDisplayFilter::GetSettings(OutlineViewSettings& settings) {
    const IControlPanes* panes = control_.GetPanes();
    const int32_t rankLevel = panes != nullptr ? panes->RankDisplayLevel() : -1;
    // The summary's abstract view shows the same picked-out ranges.
    const bool pickedOnly = narrowed_ || (panes != nullptr && panes->IsSummaryPickShown());
    if (!pickedOnly && rankLevel < 0) return false;
    settings = OutlineViewSettings{};
    settings.RankLevel = rankLevel < 0 ? -1 : rankLevel;
    settings.RangeFilter = pickedOnly;
    settings.ShowCommentLines = true;
    return true;
}

bool CNarrowedDisplayFilter::IsInRange(int32_t pos, int16_t key) { return ranges_.IsInRange(pos, key); }

}  // namespace vlk
