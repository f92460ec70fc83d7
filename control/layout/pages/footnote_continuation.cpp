// A footnote that does not end on the page of its reference continues on pages of its own
// after that page: pages that are not set up, which the main text passes over, each showing
// one part of the footnote chained to the part before it. Deleting a footnote takes all its
// parts and the pages they alone filled.

#include <algorithm>

#include "control/areas/text_area_context.h"
#include "control/layout/line_table.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

int CALayoutManager::DropPagesAfterFootnote(CALayoutObject* box, int32_t page) {
    if (box == nullptr) return 0;
    CALayoutObject* next = box->GetNext();
    if (next != nullptr) {
        next->SetPrevPart(nullptr);
        box->SetNextPart(nullptr);
    }
    const int32_t paper = PageToPaper(page);
    bool removed = false;
    const auto following = static_cast<size_t>(page) + 1;
    while (following < pages_.size() && !pages_[following]->IsSetUp()) {
        ClearPageObjects(*pages_[following]);
        pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(following));
        NotePagesChanged(static_cast<int32_t>(following));
        removed = true;
    }
    if (removed) {
        // The pages after the removed ones moved up: they are laid out again.
        DropPagesAfter(page);
        pageCount_ = std::min(pageCount_, page + 1);
        paperCount_ = std::min(paperCount_, paper + 1);
    }
    return 1;
}

int CALayoutManager::ContinueFootnote(CALayoutObject& box, int32_t e) {
    CAAreaLayout* area = GetFootnoteArea();
    const CALayoutPage* from = GetPage(e);
    if (area == nullptr || from == nullptr) return 0;
    const int32_t style = from->Style;
    currentStyle_ = style;
    const CTextAreaContext* context = GetStyleContext(style);
    if (context == nullptr) return 0;
    const CALayoutPaper* fromPaper = GetPaper(from->Paper);
    const int16_t breakState = fromPaper != nullptr ? fromPaper->BreakState : 0;
    const int16_t breakValue = fromPaper != nullptr ? fromPaper->BreakValue : 0;
    // What followed the page was laid out for a footnote that ended here.
    DropPagesAfter(e);
    const int32_t id = box.GetKey().Number;
    CALayoutObject* part = &box;
    int32_t line = LineAfterPart(box);
    int32_t page = e;
    int32_t paper = from->Paper;
    int result = 0;
    // Every part takes at least one line: the footnote text bounds the pages made.
    for (int32_t step = 0; step < area->Table().LineCount(); ++step) {
        ++page;
        CALayoutPage* record = GetOrAddPage(page);
        if (record == nullptr) break;
        ClearPageObjects(*record);
        record->Flags = 0;
        if (PageHalfBit(*context, style, page) != 0) record->Flags |= CALayoutPage::kHalf;
        record->Style = static_cast<uint8_t>(style);
        NotePagesChanged(page);
        record->ColumnIndex = from->ColumnIndex;
        record->FirstLine = record->LastLine = -1;
        const CALayoutPaper* current = GetPaper(paper);
        if (current == nullptr || page >= current->FirstPage + current->PageCount) {
            ++paper;
            CALayoutPaper* sheet = GetOrAddPaper(paper);
            if (sheet == nullptr) break;
            sheet->FirstPage = page;
            sheet->PageCount = static_cast<int16_t>(std::max(PagesOnPaper(*context, style), 1));
            sheet->BreakState = breakState;
            sheet->BreakValue = breakValue;
            NotePapersChanged(paper);
            sheet->Flags = static_cast<int16_t>(PaperParity(*context, style, paper) != 0 ? CALayoutPaper::kParity : 0);
        }
        record->Paper = paper;
        std::unique_ptr<CALayoutObject> made = CreateForKey(CALayoutKey{layout_kind::kFootnote, id, 0, 0, 0},
                                                                 CAAreaKey{CAAreaKey::kFootnote, 0, style, 0},
                                                                 box.GetAnchorLine());
        CALayoutRect body;
        if (made == nullptr || !GetBodyRect(page, context, body)) break;
        record->MainList.push_front(std::move(made));
        CALayoutObject& next = *record->MainList.front();
        next.SetOwner(&record->MainList, record->MainList.begin(), nullptr);
        next.SetAnchorValue(box.GetAnchorValue());
        next.SetStyle(style);
        part->SetNextPart(&next);
        next.SetPrevPart(part);
        // The document's first footnote, taken out of its reference page, opens the first
        // new page with the separator.
        if (page == e + 1 && box.IsFrameRoot() != 0 && id == GetFirstFootnote()) {
            if (CALayoutObject* separator = GetFootnoteSeparator(page, 1)) {
                const bool vertical = IsPageVertical(page) != 0;
                CALayoutRect strip = separator->GetRect();
                if (vertical) {
                    const int32_t extent = strip.Width();
                    strip.Right = body.Right;
                    strip.Left = body.Right - extent - 1;
                    body.Right = strip.Left;
                } else {
                    const int32_t extent = strip.Height();
                    strip.Top = body.Top;
                    strip.Bottom = body.Top + extent + 1;
                    body.Top = strip.Bottom;
                }
                separator->SetRect(strip);
            }
        }
        next.SetRect(body);
        next.SetAreaLayout(area);
        next.SetFirstLine(line);
        next.SetLastLine(line);
        const bool vertical = IsPageVertical(page) != 0;
        const CAFootnoteFill fill = FillFootnoteBox(next, page, line, body.Extent(vertical));
        if (fill.Last < 0) break;
        next.SetLastLine(fill.Last);
        if (fill.Complete) {
            (void)SizeFootnoteBox(next, page, 0, -1, -1);
            result = 1;
            break;
        }
        part = &next;
        line = fill.Last + 1;
    }
    // The main text goes on after the new pages.
    pageCount_ = page + 1;
    paperCount_ = paper + 1;
    for (int32_t made = e + 1; made <= page; ++made) {
        (void)BuildHeaderFooterBoxes(made);  // a page without them still shows its footnote
    }
    return result;
}

void CALayoutManager::DeleteFootnoteBox(CALayoutObject* box, int32_t page) {
    if (box == nullptr || page < 0) return;
    if (box->GetNext() != nullptr) (void)DropPagesAfterFootnote(box, page);
    DeleteLayoutObject(*box);
}

int32_t CALayoutManager::DeleteFootnote(int32_t id) {
    int32_t page = -1;
    CALayoutObject* box = FindFootnoteBox(id, page);
    if (box == nullptr || page < 0) {
        if (box != nullptr) DeleteLayoutObject(*box);
        return -1;
    }
    DeleteFootnoteBox(box, page);
    CALayoutPage* record = GetPage(page);
    if (record == nullptr) return page;
    const bool others = std::any_of(record->MainList.begin(), record->MainList.end(), [](const auto& object) {
        return object->Kind() == layout_kind::kFootnote;
    });
    if (others) return page;
    // The page's block is gone with its last footnote.
    if (CALayoutObject* separator = GetFootnoteSeparator(page, 0)) DeleteLayoutObject(*separator);
    if (!record->IsSetUp()) {
        // A page that only this footnote filled: the last record is kept, marked set up.
        if (static_cast<size_t>(page) + 1 == pages_.size()) {
            record->Flags |= CALayoutPage::kSetUp;
        } else {
            // The pages after it are laid out again from the page before it.
            DropPagesAfter(std::max(page - 1, 0));
            pageCount_ = std::min(pageCount_, std::max(page - 1, 0));
        }
    }
    return page;
}

int32_t CALayoutManager::GetLastShownPage() const {
    int32_t last = pageCount_;
    while (IsPageUnset(last + 1) != 0) ++last;
    return last;
}

int CALayoutManager::FootnotesVisible() {
    const CAFootnoteSettings settings = ReadFootnoteSettings();
    if (!settings.Exists || GetFirstFootnote() == kNoFootnote) return 0;
    if (settings.Position != 1 || footnoteArea_ == nullptr) return settings.Position;
    CALineTable& table = footnoteArea_->Table();
    int32_t n = table.LastLaidOutLine;
    if (n < 0) return 0;
    if (n == table.LineCount() - 2) n = std::max(n - 1, 0);
    for (int32_t line = 0; line <= n; ++line) {
        const CALayoutLine* record = table.GetLine(line);
        if (record != nullptr && (record->Flags & line_flag::kNoHeight) == 0) return 1;
    }
    return 0;
}

}  // namespace vlk
