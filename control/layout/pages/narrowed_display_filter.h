#pragma once
// The outline view filter of the body text: the paragraphs shown while the select list narrows
// the display are those in the picked-out abstract ranges (the end-of-text unit always is);
// while the panes show paragraphs only up to a rank, those of a higher rank or none are left out
// unless their heading's body is unfolded (abstract ranges of key 2). With neither, the filter
// gives no settings and every paragraph is shown. The layout manager owns one and hands it to
// the line building of the main text; the select list switches the narrowing, the panes hold
// the rank level and the summary's abstract view, which narrows to the same ranges (both read
// afresh at each question).

#include <cstdint>

#include "control/areas/outline_view_filter.h"
#include "control/links/abstract_range_access.h"

namespace vlk {

class CVireonControl;

class CNarrowedDisplayFilter final : public IOutlineViewFilter {
public:
    explicit CNarrowedDisplayFilter(CVireonControl& control);

    // Takes effect with the next layout of the lines.
    void SetNarrowed(bool on) { narrowed_ = on; }
    bool IsNarrowed() const { return narrowed_; }

    // Settings only while narrowed, in the abstract view or with a rank level in force: the
    // range filter on while narrowed or in the abstract view, the panes' rank level, no picking
    // out of contents lines, comment lines left as they are.
    [[nodiscard]] bool GetSettings(OutlineViewSettings& settings) override;
    bool IsInRange(int32_t pos, int16_t key) override;

private:
    CVireonControl& control_;
    CAbstractRangeAccess ranges_;
    bool narrowed_ = false;
};

}  // namespace vlk
