// The body text's filter while the select list narrows the display (see narrowed_display_filter.h).

#include "control/layout/pages/narrowed_display_filter.h"

namespace vlk {

CNarrowedDisplayFilter::CNarrowedDisplayFilter(CVireonControl& control) {
    static_cast<void>(ranges_.Bind(&control));  // a reference is never null
}

bool CNarrowedDisplayFilter::GetSettings(OutlineViewSettings& settings) {
    if (!narrowed_) return false;
    settings = OutlineViewSettings{};
    settings.RangeFilter = true;
    settings.ShowCommentLines = true;
    return true;
}

bool CNarrowedDisplayFilter::IsInRange(int32_t pos, int16_t key) { return ranges_.IsInRange(pos, key); }

}  // namespace vlk
