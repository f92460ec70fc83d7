// The page geometry of the layout manager: rectangles of papers, pages and bodies, the pages a
// paper holds and the parity bits of papers and pages.

#include "control/areas/text_area_context.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/page_geometry.h"
#include "control/styles/doc_page_layout.h"
#include "control/styles/layout_style_sheet.h"
#include "control/textstore/text_document.h"

namespace vlk {

namespace {

// Whether page `page` continues the parity run of the page before it under the given style.
bool ContinuesParityRun(const CALayoutManager& manager, int32_t page, int32_t style) {
    const CALayoutPage* previous = manager.GetPage(page - 1);
    if (previous == nullptr || previous->Style != style) return false;
    if ((previous->Flags & (CALayoutPage::kClosesRun | CALayoutPage::kClosesRun2)) != 0) return false;
    const CALayoutPage* current = manager.GetPage(page);
    return current == nullptr || (current->Flags & CALayoutPage::kOpensRun) == 0;
}

}  // namespace

int32_t CALayoutManager::FirstPageOfParityRun(int32_t page, int32_t style) const {
    const CALayoutPage* record = GetPage(page);
    if (record != nullptr && record->Style == style) return pageNumbers_.FirstPageOfRun(pages_, page);
    // A page without a record of the style joins the run of the page before, or starts one.
    return ContinuesParityRun(*this, page, style) ? pageNumbers_.FirstPageOfRun(pages_, page - 1) : page;
}

bool CALayoutManager::GetPaperRect(const CTextAreaContext* context, CALayoutRect& out) const {
    if (context == nullptr) return false;
    const CAPageStyleValues values = ReadPageStyleValues(*context);
    out = {0, 0, values.PaperWidth, values.PaperHeight};
    return true;
}

bool CALayoutManager::GetPaperRectOfPage(int32_t page, CALayoutRect& out) {
    return GetPaperRect(GetPageStyle(page), out);
}

bool CALayoutManager::GetPageRect(int32_t page, const CTextAreaContext* context, CALayoutRect& out) const {
    if (context == nullptr) return false;
    const CALayoutPage* record = GetPage(page);
    return ComputePageRect(ReadPageStyleValues(*context), record != nullptr && record->HalfBit(), out);
}

bool CALayoutManager::GetBodyRect(int32_t page, const CTextAreaContext* context, CALayoutRect& out) const {
    if (context == nullptr) return false;
    const CALayoutPage* record = GetPage(page);
    const CALayoutPaper* paper = record != nullptr ? GetPaper(record->Paper) : nullptr;
    const bool parity = paper != nullptr && (paper->Flags & CALayoutPaper::kParity) != 0;
    return ComputeBodyRect(ReadPageStyleValues(*context), record != nullptr && record->HalfBit(), parity, out);
}

int32_t CALayoutManager::PagesOnPaper(const CTextAreaContext& context, int32_t style) const {
    if (context.GetPageSplitMode() == CAPageStyleValues::kWhole) return 1;
    if (ReadPageStyleValues(context).StartPageSide != 1) return 2;
    if (pageCount_ == 0) return 1;
    const CALayoutPage* before = GetPage(pageCount_ - 1);
    if (before == nullptr || before->Style != style || (before->Flags & CALayoutPage::kClosesRun) != 0) return 1;
    return 2;
}

// The first paper of a run is even, the next odd: the parity follows from the paper before when
// it continues the run (its last page has the same style), so no run is walked again.
int CALayoutManager::PaperParity(const CTextAreaContext& context, int32_t style, int32_t paper) const {
    if (context.GetPageSplitMode() != CAPageStyleValues::kWhole || context.GetSpreadPrint() == 0) return 0;
    const CALayoutPaper* previous = GetPaper(paper - 1);
    if (previous == nullptr) return 0;
    const CALayoutPage* lastPage = GetPage(previous->FirstPage + previous->PageCount - 1);
    if (lastPage == nullptr || lastPage->Style != style) return 0;
    return (previous->Flags & CALayoutPaper::kParity) != 0 ? 0 : 1;
}

// Along a run the half bit alternates; the run's first page takes the start-page side. The
// bit follows from the page before, so no run is walked again.
int CALayoutManager::PageHalfBit(const CTextAreaContext& context, int32_t style, int32_t page) const {
    const CAPageStyleValues values = ReadPageStyleValues(context);
    if (values.SplitMode == CAPageStyleValues::kWhole) return 0;
    if (page <= 0 || !ContinuesParityRun(*this, page, style)) return values.StartPageSide;
    return GetPage(page - 1)->HalfBit() ? 0 : 1;
}

int CALayoutManager::FacingParity(int32_t page) {
    const int32_t style = GetPageStyleNumber(page);
    const CTextAreaContext* context = GetStyleContext(style);
    if (context == nullptr) return 0;
    const CAPageStyleValues values = ReadPageStyleValues(*context);
    const int32_t p = CountPagesBeforeBreaks(page);
    const int32_t q = CountPagesBeforeBreaks(FirstPageOfParityRun(page, style));
    int parity = 0;
    if (values.SplitMode == CAPageStyleValues::kWhole) {
        parity = (p % 2) ^ (q % 2);
    } else {
        parity = (values.StartPageSide == 0 ? 1 : 0) ^ ((p % 2) == (q % 2) ? 1 : 0);
    }
    const ITextDocument* document = GetTextDocument();
    const CLayoutStyleSheet* sheet = document != nullptr ? document->GetStyleSheet() : nullptr;
    if (sheet != nullptr && sheet->DocPageLayout().StartPageNumber % 2 == 0) parity ^= 1;
    return parity;
}

}  // namespace vlk
