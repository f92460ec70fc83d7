#pragma once
// The outline view filter of the body text while the select list narrows the display: the
// paragraphs shown are those in the picked-out abstract ranges (the end-of-text unit always is).
// The control's status flag says whether the display is narrowed; without it the filter gives
// no settings and every paragraph is shown. The layout manager owns one and hands it to the
// line building of the main text.

#include <cstdint>

#include "control/areas/outline_view_filter.h"
#include "control/links/abstract_range_access.h"

namespace vlk {

class CVireonControl;

// The control's status flag that is set while the select list narrows the display.
inline constexpr int32_t kNarrowedDisplayStatusFlag = 55;

class CNarrowedDisplayFilter final : public IOutlineViewFilter {
public:
    explicit CNarrowedDisplayFilter(CVireonControl& control);

    // Settings only while the display is narrowed: the range filter on, every rank shown, no
    // picking out of contents lines, comment lines left as they are.
    [[nodiscard]] bool GetSettings(OutlineViewSettings& settings) override;
    bool IsInRange(int32_t pos, int16_t key) override;

private:
    CVireonControl& control_;
    CAbstractRangeAccess ranges_;
};

}  // namespace vlk
