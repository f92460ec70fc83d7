// The footnote references' pages through the document's hook: each reference the flow places is
// reported with its page, and the end of the outermost LayoutPapersTo or RecheckPaper ends the
// pass, after which the document numbers the footnotes again in one walk and writes the results
// that changed.

#include "control/layout/pages/footnote_page_hook.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/paper_pass.h"

namespace vlk {

void CALayoutManager::NoteFootnoteReferencePage(int32_t id, int32_t page, int32_t position) {
    if (footnotePageHook_ != nullptr && IsFootnoteId(id)) {
        footnotePageHook_->FootnoteReferencePlaced(id, page, position);
    }
}

int CALayoutManager::LayoutPapersTo(int32_t paper, int32_t force) {
    return InPaperPass([&] { return LayoutPapersInPass(paper, force); });
}

int CALayoutManager::RecheckPaper(int32_t paper, const CAEditedLines* edited) {
    return InPaperPass([&] { return RecheckPaperInPass(paper, edited); });
}

void CALayoutManager::EndFootnotePagePass() {
    // The results written may ask for layout (a re-check of a flagged line): that pass does not
    // end another.
    if (footnotePageHook_ == nullptr || footnotePagesSettling_) return;
    footnotePagesSettling_ = true;
    try {
        footnotePageHook_->FootnotePagesLaidOut(*this);
    } catch (...) {
        footnotePagesSettling_ = false;
        throw;
    }
    footnotePagesSettling_ = false;
}

}  // namespace vlk
