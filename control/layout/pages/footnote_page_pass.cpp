// The pages of footnote references, page-reference anchors, page-number fields and index entries'
// fields through the document's hook: each reference, anchor and field the flow places is
// reported with its page, and the end of the outermost LayoutPapersTo, RecheckPaper or EnsureLineLaidOut ends
// the pass, after which the document numbers the footnotes again in one walk and writes the
// results that changed.

#include "control/fields/page_number_field.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/footnote_page_hook.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/paper_pass.h"
#include "control/links/link_result_text.h"
#include "control/links/page_index_manager.h"
#include "control/links/page_ref_manager.h"
#include "control/textstore/text_field_access.h"

namespace vlk {

void CALayoutManager::NoteFootnoteReferencePage(int32_t id, int32_t page, int32_t position) {
    if (footnotePageHook_ != nullptr && IsFootnoteId(id)) {
        footnotePageHook_->FootnoteReferencePlaced(id, page, position);
    }
}

void CALayoutManager::NotePageReferenceAnchors(const CAAreaLayout& area, int32_t start, int32_t end, int32_t page) {
    constexpr uint16_t kAnchorKind = CPageRefManager::kAnchorKind;
    if (footnotePageHook_ == nullptr || end <= start) return;
    CTextFieldAccess* fields = area.Table().FieldAccess();
    if (fields == nullptr) return;
    for (int32_t pos = start; fields->FindFieldOfKind(pos, end - 1, CPageNumberField::kFieldKind) != 0; ++pos) {
        footnotePageHook_->PageNumberFieldPlaced(page, pos);
    }
    if (footnotePageHook_->HasIndexEntries()) {
        for (int32_t pos = start; fields->FindFieldOfKind(pos, end - 1, CPageIndexManager::kFieldKind) != 0; ++pos) {
            // The entry number is the field's first data unit, as its update reads it.
            const int16_t number = LinkIdOfField(*fields, pos);
            if (number >= 0) footnotePageHook_->IndexEntryPlaced(number, page, pos);
        }
    }
    if (!footnotePageHook_->HasPageReferences()) return;
    for (int32_t pos = start; fields->FindFieldOfKind(pos, end - 1, kAnchorKind) != 0; ++pos) {
        char16_t id = 0;
        if (fields->GetFieldLinkData(pos, kAnchorKind, &id) == 1) {
            footnotePageHook_->PageReferenceAnchorPlaced(static_cast<int16_t>(id), page, pos);
        }
    }
}

int CALayoutManager::LayoutPapersTo(int32_t paper, int32_t force) {
    return InPaperPass([&] { return LayoutPapersInPass(paper, force); });
}

int CALayoutManager::RecheckPaper(int32_t paper, const CAEditedLines* edited) {
    return InPaperPass([&] { return RecheckPaperInPass(paper, edited); });
}

int CALayoutManager::EnsureLineLaidOut(CAAreaLayout& area, int32_t n) {
    return InPaperPass([&] { return EnsureLineLaidOutInPass(area, n); });
}

void CALayoutManager::EndFootnotePagePass() {
    // The results written may ask for layout (a re-check of a flagged line): that pass does not
    // end another.
    if (footnotePageHook_ == nullptr || footnotePagesSettling_) return;
    footnotePagesSettling_ = true;
    try {
        footnotePageHook_->PagesLaidOut(*this);
    } catch (...) {
        footnotePagesSettling_ = false;
        throw;
    }
    footnotePagesSettling_ = false;
}

}  // namespace vlk
