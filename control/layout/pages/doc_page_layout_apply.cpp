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
    // The table check lays the document out under the layout in force; a document that had no
    // pagination gets none back, so that its first layout is made under the new page layout.
    const bool paginated = manager_.HasRecordArrays();
    const int32_t taken = manager_.CheckDocPageLayoutChange(layout) != 0 ? 1 : 0;
    if (!paginated) static_cast<void>(manager_.ClearPagination());
    return taken;
}

}  // namespace vlk
