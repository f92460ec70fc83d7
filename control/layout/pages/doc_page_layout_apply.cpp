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
    return manager_.CheckDocPageLayoutChange(layout) != 0 ? 1 : 0;
}

}  // namespace vlk
