#pragma once
// The papers of a laid-out document as the print plan sees them: the paper of a page and the
// facing papers that print on one sheet (the spreads of the page arrangement).

#include "control/view/panes/page_arrangement.h"
#include "control/view/print/print_plan.h"

namespace vlk {

class CALayoutManager;

class CLayoutPrintPapers final : public IPrintPapers {
public:
    explicit CLayoutPrintPapers(CALayoutManager& manager);
    int32_t PageToPaper(int32_t page) override;
    int32_t GetPaperPairKind(int32_t paper) override;
    int32_t GetPaperPairOrder(int32_t paper) override;

private:
    CALayoutManager& manager_;
    CLayoutArrangedPapers papers_;
};

}  // namespace vlk
