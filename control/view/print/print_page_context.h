#pragma once
// The draw state of one printed paper, filled from the print request: the page-number offset
// (page bias), the first merge record (record word), the two field-print switches, the
// fill-range mode, the page-number switch and flag (the container switches) and the third
// switch, which the composition drawing clears (the normal-path flag).

#include <optional>

#include "control/view/print/print_plan.h"
#include "control/view/print/print_request.h"
#include "control/view/units/view_draw_context.h"

namespace vlk {

class CPrintPageContext final : public CViewDrawState {
public:
    // For the paired paper of a sheet both page-number words are 0; else the switch is 1 and
    // the flag is AddPageNumber.
    CPrintPageContext(const CPrintRequest& request, bool pairUnit);

    int32_t PageNumberOffset() const { return pageBias; }
    int32_t FirstRecord() const { return recordWord; }
    int32_t FieldSwitch1() const { return switch1; }
    int32_t FieldSwitch2() const { return frameSwitch; }
    int32_t FillRangeMode() const { return switch3; }
    int32_t PageNumberSwitch() const { return frameContainerSwitch; }
    int32_t PageNumberFlag() const { return pageContainerSwitch; }
    int32_t ThirdSwitch() const { return normalPath; }
};

// The page filter of a print: the content of a page is drawn when the print range holds it.
class CPrintRangeFilter final : public CPageFilter {
public:
    explicit CPrintRangeFilter(const std::optional<CPrintRange>& range) : range_(range) {}
    int Accept(int32_t page) const override { return !range_ || range_->Contains(page) ? 1 : 0; }

private:
    std::optional<CPrintRange> range_;
};

}  // namespace vlk
