// The draft interface's page walk: the pages of the main text whose lines meet the band, found
// from a start page without laying out again the papers that lie wholly above or below it.

#include <algorithm>

#include "control/layout/line_services.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_draft_interface.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int32_t CALayoutDraftInterface::PageDraftTop(int32_t page) {
    const int32_t first = std::max(manager_.FirstLineOfPage(page), 0);
    return area_->LinesAt(first).GetLineDraftY(first);
}

int32_t CALayoutDraftInterface::PageDraftBottom(int32_t page) {
    const int32_t last = std::max(manager_.LastLineOfPage(page), 0);
    CALineServices& lines = area_->LinesAt(last);
    return static_cast<int32_t>(
        std::min<int64_t>(int64_t{lines.GetLineDraftY(last)} + lines.GetLineDraftAdvance(last), INT32_MAX));
}

bool CALayoutDraftInterface::LayOutPaperOf(int32_t page) {
    if (page > manager_.GetPageCount() && manager_.LayoutPagesTo(page) == 0) return false;
    const int32_t paper = manager_.PageToPaper(page);
    return paper >= 0 && manager_.LayoutPapersTo(paper, 0) != 0;
}

int CALayoutDraftInterface::FirstPage() {
    level_ = kLevelStart;
    root_ = nullptr;
    if (areaId_ != 0 || startPage_ < 0 || FindArea() == nullptr || !LayOutPaperOf(startPage_)) return 0;
    // The walk stays within the pages the pagination reaches.
    const auto lastPage = [this] { return manager_.GetPageCount(); };
    int32_t page = std::min(startPage_, lastPage());
    if (PageDraftTop(page) < clip_.Top) {
        // Forward to the first page whose lines reach past the band's top (a top on the
        // border between two pages belongs to the second, as it does walking back).
        for (; page < lastPage(); ++page) {
            if (manager_.IsPageUnset(page) != 0) continue;
            if (manager_.IsPaperUpToDate(manager_.PageToPaper(page)) == 0 && PageDraftBottom(page) <= clip_.Top) continue;
            if (!LayOutPaperOf(page)) return 0;
            if (PageDraftBottom(page) > clip_.Top) break;
        }
    } else if (PageDraftTop(page) > clip_.Top) {
        // Back to the first page that begins at or above the band's top.
        while (page > 0) {
            --page;
            if (manager_.IsPageUnset(page) != 0) continue;
            if (manager_.IsPaperUpToDate(manager_.PageToPaper(page)) == 0 && clip_.Top < PageDraftBottom(page)) continue;
            if (!LayOutPaperOf(page)) return 0;
            if (PageDraftTop(page) <= clip_.Top) break;
        }
    }
    // A walk that ended on a page waiting to be set up goes back to one that is.
    while (page > 0 && manager_.IsPageUnset(page) != 0) --page;
    startPage_ = page;
    page_ = page;
    level_ = kLevelPage;
    return 1;
}

int CALayoutDraftInterface::EnterPage() {
    level_ = kLevelStart;
    root_ = manager_.GetPageRoot(page_);
    if (root_ == nullptr || FindArea() == nullptr) {
        root_ = nullptr;
        return 0;
    }
    level_ = kLevelPageRoot;
    pageLastLine_ = manager_.LastLineOfPage(page_);
    firstVisible_ = area_->Lines().FindLineAtDraftY(clip_.Top, std::max(manager_.FirstLineOfPage(page_), 0));
    return 1;
}

int CALayoutDraftInterface::NextPage() {
    const CALayoutPage* record = manager_.GetPage(page_);
    level_ = kLevelStart;
    if (record == nullptr || !record->IsSetUp() || FindArea() == nullptr || !LayOutPaperOf(page_)) return 0;
    int32_t shown = lastShown_;
    if (shown == kNoLine) {
        shown = std::max(manager_.LastLineOfPage(page_), 0);
        if (manager_.EnsureLineLaidOut(*area_, shown) < 0) return 0;
    }
    CALineServices& lines = area_->LinesAt(shown);
    draftY_ = static_cast<int32_t>(
        std::min<int64_t>(int64_t{lines.GetLineDraftY(shown)} + lines.GetLineDraftAdvance(shown), INT32_MAX));
    // The band ends above the next line: its ruled-line objects are visited once.
    if (draftY_ > clip_.Bottom) return VisitDiagramsOnce(shown);
    int32_t next = page_ + 1;
    for (; LayOutPaperOf(next) && next <= manager_.GetPageCount(); ++next) {
        if (manager_.IsPageUnset(next) != 0) continue;
        const CALayoutObject* root = manager_.GetPageRoot(next);
        const int32_t first = manager_.FirstLineOfPage(next);
        if (root == nullptr || first < 0 || manager_.EnsureLineLaidOut(*area_, first) < 0 || !SetLine(first)) return 0;
        NoteShown();
        page_ = next;
        root_ = root;
        pageLastLine_ = manager_.LastLineOfPage(next);
        level_ = kLevelPageRoot;
        return 1;
    }
    // No page follows: the text ends within the band.
    return next > manager_.GetPageCount() ? VisitDiagramsOnce(-1) : 0;
}

int CALayoutDraftInterface::VisitDiagramsOnce(int32_t lastLine) {
    level_ = kLevelStart;
    if (!visitDiagrams_ || diagramsDone_ || FirstDiagram(lastLine) == 0) return 0;
    diagramsDone_ = true;
    return 1;
}

void CALayoutDraftInterface::LayOutBandPages() {
    if (areaId_ != 0 || FirstPage() == 0 || EnterPage() == 0) return;
    while (NextPage() != 0) {
    }
}

}  // namespace vlk
