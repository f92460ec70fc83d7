#include "control/layout/pages/doc_page_layout_apply.h"

#include <new>

#include "control/frames/print_param_holder.h"
#include "control/layout/pages/layout_manager.h"
#include "control/styles/doc_page_layout.h"

namespace vlk {

int32_t CLayoutPageCheck::ApplyDocPageLayout(const CDocPageLayout& layout) {
    try {
        CPrintParamHolder holder;
        holder.FromDocPageLayout(layout);
        if (holder.Params() == nullptr || !PageGridHoldsText(*holder.Params())) return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    // A document not laid out yet has no table rows laid out to fit: its first layout is made
    // under the new page layout. A laid-out one is checked row by row.
    if (!manager_.HasRecordArrays() || manager_.GetPaperCount() == 0) return 1;
    return manager_.CheckDocPageLayoutChange(layout) != 0 ? 1 : 0;
}

}  // namespace vlk
