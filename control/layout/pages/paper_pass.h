#pragma once
// One pass of the pagination: a step of the forward drivers (LayoutPapersTo, RecheckPaper and the
// searches that paginate until they find) runs inside it, and the end of the outermost pass
// tells the document's footnote hook that the references' pages are known.

#include "control/layout/pages/layout_manager.h"

namespace vlk {

template <typename Step>
int CALayoutManager::InPaperPass(Step&& step) {
    ++paperPassDepth_;
    int result = 0;
    try {
        result = step();
    } catch (...) {
        --paperPassDepth_;
        throw;
    }
    if (--paperPassDepth_ == 0) EndFootnotePagePass();
    return result;
}

}  // namespace vlk
