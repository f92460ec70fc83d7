// The editing benchmarks' place on page 500 of the generated sample text.

#include "bench/editing/page_500_caret.h"

#include "control/document/document_engine.h"
#include "control/editing/edit_caret.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_paper_page.h"

namespace bench_support {

// Each failing step marks the benchmark skipped and returns null, so callers only test the pointer
// and return.
vlk::CEditPublic* CaretOnPage500(benchmark::State& state, SampleDocument* document) {
    if (document == nullptr) {
        state.SkipWithError("the sample document could not be set up");
        return nullptr;
    }
    vlk::CALayoutManager& manager = document->Manager();
    vlk::CVireonControl& control = document->Control();
    (void)manager.LayoutAll();
    // Read after the layout call above, whose result is dropped: a layout that fell short shows up
    // here as a missing area or page.
    vlk::CAAreaLayout* main = manager.GetMainArea();
    if (main == nullptr || manager.GetPageCount() < kPage || manager.GetPage(kPage) == nullptr) {
        state.SkipWithError("the sample document has no page 500");
        return nullptr;
    }
    vlk::CEditPublic* root = vlk::GetEditRoot(control);
    if (root == nullptr) {
        state.SkipWithError("the edit root object could not be made");
        return nullptr;
    }
    if (root->GetCaret().GetFunctionMode() != 1) {
        state.SkipWithError("the caret did not take the control's function mode 1");
        return nullptr;
    }
    root->SetCaretPosition(main->Table().GetLine(manager.GetPage(kPage)->FirstLine + 3)->StartPos() + 2);
    return root;
}

// A null shared document needs no check here, as the overload turns it into a skip.
vlk::CEditPublic* CaretOnPage500(benchmark::State& state) { return CaretOnPage500(state, SampleDocument::Generated()); }

// Looked up in the line table on each call, so the answer follows the layout of that moment; the
// document must already be laid out past page 500.
int32_t Page500End(SampleDocument& document) {
    vlk::CALayoutManager& manager = document.Manager();
    return manager.GetMainArea()->Table().GetLine(manager.LastLineOfPage(kPage) + 1)->StartPos();
}

}  // namespace bench_support
