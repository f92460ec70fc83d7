// Laying out papers and setting up their pages, both when a reader asks for a paper and on the
// way of the line flow.

#include <algorithm>
#include <array>
#include <vector>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Whether the paper's first page shows lines none of which waits for re-layout.
bool FirstPageCurrent(const CALayoutManager& manager, int32_t paper) {
    const CALayoutPage* first = manager.GetPage(manager.PaperToPage(paper));
    if (first == nullptr || !first->IsSetUp()) return true;
    if (first->MainList.empty()) return false;
    const CAAreaLayout* main = manager.GetMainArea();
    return main == nullptr || main->IsPaperFlaggedAtLine(first->FirstLine) == 0;
}

}  // namespace

int CALayoutManager::EnsurePaperArrays() {
    if (GetPaperRecheck() == nullptr) SetPaperRecheck(&paperRecheckHook_);
    return CreateRecordArrays();
}

int CALayoutManager::IsPaperUpToDate(int32_t paper) const {
    if (mainArea_ == nullptr || paper >= paperCount_) return 1;
    return FirstPageCurrent(*this, paper) ? 1 : 0;
}

int CALayoutManager::LayoutPapersInPass(int32_t paper, int32_t force) {
    if (EnsurePaperArrays() == 0) return 0;
    if (force == 0) {
        if (IsPaperUpToDate(paper) == 0 && RecheckPaper(paper) == 0) return 1;
        CALayoutPaper* record = paper < paperCount_ ? GetPaper(paper) : nullptr;
        if (record != nullptr && (record->Flags & CALayoutPaper::kChecked) == 0) {
            // The ruled-line boxes of each page would be refreshed here.
            for (int32_t i = 0; i < record->PageCount; ++i) flowPage_ = record->FirstPage + i;
            record->Flags |= CALayoutPaper::kChecked;
        }
    }
    int result = 1;
    while (paper >= paperCount_) {
        // The last paper of a text laid out to its end is not laid out again while it is
        // current.
        if (IsMainTextComplete() != 0 && !IsPageUnset(pageCount_) && GetPage(pageCount_) != nullptr &&
            FirstPageCurrent(*this, paperCount_)) {
            break;
        }
        const int32_t paperBefore = paperCount_;
        const int32_t pageBefore = pageCount_;
        paginating_ = 1;
        result = LayoutPaper(paperCount_);
        if (result == 0 || (paperCount_ == paperBefore && pageCount_ == pageBefore)) break;
    }
    paginating_ = 0;
    return result;
}

int CALayoutManager::LayoutPaper(int32_t paper) {
    CALayoutPaper* record = GetOrAddPaper(paper);
    const CTextAreaContext* context = GetStyleContext(currentStyle_);
    if (record == nullptr || context == nullptr) return 0;
    if (pageCount_ > 0 && PageToPaper(pageCount_ - 1) < paper) record->FirstPage = pageCount_;
    record->PageCount = static_cast<int16_t>(PagesOnPaper(*context, currentStyle_));
    NotePapersChanged(paper);
    record->Flags = static_cast<int16_t>(PaperParity(*context, currentStyle_, paper) != 0 ? CALayoutPaper::kParity : 0);
    const int32_t first = record->FirstPage;
    const int32_t count = record->PageCount;
    for (int32_t page = first; page < first + count; ++page) {
        while (page >= pageCount_) {
            const int32_t before = pageCount_;
            currentPage_ = pageCount_;
            if (SetUpPage(paperCount_, pageCount_) == 0) return 0;
            // The text ended on the page.
            if (pageCount_ == before) return 1;
        }
    }
    return 1;
}

CALayoutPage* CALayoutManager::PreparePageRecord(int32_t paper, int32_t page, bool inFlow) {
    CALayoutPage* record = GetOrAddPage(page);
    const CTextAreaContext* context = GetStyleContext(currentStyle_);
    if (record == nullptr || context == nullptr) return nullptr;
    if (inFlow) {
        record->FirstLine = record->LastLine = nextLine_;
        if (CALayoutPage* previous = GetPage(std::max(page - 1, 0)); previous != nullptr && previous != record) {
            previous->Flags &= static_cast<uint16_t>(~(CALayoutPage::kClosesRun | CALayoutPage::kClosesRun2));
            previous->LastLine = std::max(nextLine_ - 1, 0);
        }
        if (keepPageFlags_ == 0) record->Flags = 0;
        record->Flags |= CALayoutPage::kSetUp;
    } else {
        if (page == 0) {
            record->FirstLine = record->LastLine = 0;
            record->ColumnIndex = static_cast<uint8_t>(columnIndex_);
        }
        record->Flags = CALayoutPage::kSetUp;
    }
    if (inFlow) record->ColumnIndex = static_cast<uint8_t>(columnIndex_);
    record->Paper = paper;
    record->Style = static_cast<uint8_t>(currentStyle_);
    NotePagesChanged(inFlow ? page - 1 : page);
    if (PageHalfBit(*context, currentStyle_, page) != 0) {
        record->Flags |= CALayoutPage::kHalf;
    } else {
        record->Flags &= static_cast<uint16_t>(~CALayoutPage::kHalf);
    }
    ++flowCounters_.PagesSetUp;
    if (flowCounters_.LowestPageSetUp < 0 || page < flowCounters_.LowestPageSetUp) flowCounters_.LowestPageSetUp = page;
    return record;
}

int CALayoutManager::SetUpPage(int32_t paper, int32_t page) {
    CALayoutPage* record = PreparePageRecord(paper, page, false);
    if (record == nullptr) return 0;
    PlacePageFramesAtSetUp(*record, page);
    // A header or footer box that cannot be placed leaves the page set up with the boxes
    // placed so far.
    (void)BuildHeaderFooterBoxes(page);
    return SetUpPageRoot(page);
}

void CALayoutManager::PlacePageFramesAtSetUp(const CALayoutPage& record, int32_t page) {
    // Page frames kept from an earlier layout take their place on the page as it is set up now,
    // before the text flows around them: those without an anchor in the text are placed by no
    // one else, and the flow places the others again when it meets their anchors.
    // Placing moves a box within the lists: the frames are read before any is placed.
    std::vector<std::array<int32_t, 3>> frames;
    for (const CALayoutObjectList* list : {&record.FirstList, &record.MainList}) {
        for (const std::unique_ptr<CALayoutObject>& box : *list) {
            if (box->IsFrameBox() == 0 || FrameTypeOf(*box) != 2) continue;
            frames.push_back({box->GetKey().Number, box->GetAnchorLine(), box->GetAnchorValue()});
        }
    }
    for (const auto& [frame, line, position] : frames) (void)PlaceTextFrame(frame, nullptr, page, line, 0, 0, position);
}

void CALayoutManager::SetFlowPage(int32_t page) {
    pageCount_ = page;
    paperCount_ = PageToPaper(page);
}

int CALayoutManager::StartPaper(int32_t paper, int32_t firstPage) {
    CALayoutPaper* record = GetOrAddPaper(paper);
    const CTextAreaContext* context = GetStyleContext(currentStyle_);
    if (record == nullptr || context == nullptr) return 0;
    if (PageToPaper(firstPage - 1) < paper) record->FirstPage = firstPage;
    record->BreakState = static_cast<int16_t>(breakState_);
    record->BreakValue = static_cast<int16_t>(breakValue_);
    breakState_ = breakState_ == 1 || breakState_ == 2 ? 2 : 0;
    record->PageCount = static_cast<int16_t>(PagesOnPaper(*context, currentStyle_));
    NotePapersChanged(paper);
    record->Flags = static_cast<int16_t>(PaperParity(*context, currentStyle_, paper) != 0 ? CALayoutPaper::kParity : 0);
    for (int32_t i = 0; i < record->PageCount; ++i) {
        if (SetUpPageIfNeeded(paper, firstPage + i) == 0) return 0;
    }
    if (const CTextAreaContext* again = GetStyleContext(currentStyle_)) {
        record->Flags = static_cast<int16_t>(PaperParity(*again, currentStyle_, paper) != 0 ? CALayoutPaper::kParity : 0);
    }
    // The panes would be told here that the document's extent changed.
    return 1;
}

int CALayoutManager::SetUpPageIfNeeded(int32_t paper, int32_t page) {
    if (IsPageUnset(page) != 0) return 1;
    return SetUpPageInFlow(paper, page);
}

int CALayoutManager::SetUpPageInFlow(int32_t paper, int32_t page) {
    if (PreparePageRecord(paper, page, true) == nullptr) return 0;
    (void)BuildHeaderFooterBoxes(page);
    CALayoutPage* record = GetPage(page);
    if (record == nullptr || !record->IsSetUp()) return 1;
    return SetUpPageRootInFlow(page);
}

void CALayoutManager::ContinueOnNextPage(int32_t page) {
    const CALayoutPage* record = GetPage(page);
    const int32_t paper = record != nullptr ? record->Paper : PageToPaper(page);
    if (CALayoutPaper* sheet = GetPaper(paper); sheet != nullptr && record != nullptr && !record->HalfBit()) {
        // A split paper that ends on its first half still holds two pages.
        const CTextAreaContext* context = GetStyleContext(record->Style);
        if (context != nullptr && context->GetPageSplitMode() != 0) {
            sheet->PageCount = std::max<int16_t>(sheet->PageCount, 2);
            NotePapersChanged(paper);
        }
    }
    int32_t next = page + 1;
    while (IsPageUnset(next) != 0) {
        SetFlowPage(next);
        ++next;
    }
    SetFlowPage(next);
    const CALayoutPaper* sheet = GetPaper(paper);
    if (sheet != nullptr && next < sheet->FirstPage + sheet->PageCount) {
        (void)SetUpPageIfNeeded(paper, next);
    } else {
        (void)StartPaper(paperCount_, next);
    }
}

}  // namespace vlk
