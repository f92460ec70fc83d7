// The print-image sheet's scroll bars: the page tip of the thumb and the page-jump codes along
// the flow of the papers.

#include <optional>
#include <vector>

#include "control/layout/pages/layout_manager.h"
#include "control/window/sheets/scroll_bar_ruler.h"
#include "control/window/sheets/sheet_numbers.h"
#include "control/window/sheets/vire_sheet.h"
#include "platform/win/scroll_bar.h"
#include "platform/win/windows.h"

namespace vlk {

// Turns scroll bar codes into page jumps and shows the page number while the thumb is dragged.
// Only the bar along the flow of the papers does this: the horizontal one in column form,
// otherwise the vertical one. A jump code ends in PageStep and does not reach CTileSheet; other
// codes may update the tip through ShowThumbPage and then go on to the base class. PageAtOrigin
// finds the page for a thumb position without scrolling: it moves the client rectangle by the
// distance from the present origin and takes the first paper there, or gives 0.
int32_t CVireSheet::PageAtOrigin(bool vertical, int32_t origin) {
    const auto client = plat::win::GetClientRect(GetHandle());
    if (arrangement_ == nullptr || !client) return 0;
    const plat::gfx::Point now = GetOrigin();
    const int64_t shift = int64_t{origin} - (vertical ? now.y : now.x);
    const plat::gfx::Rect view = client->Moved(vertical ? 0 : shift, vertical ? shift : 0);
    plat::gfx::Rect logical;
    if (DeviceToLogicalRect(view, logical) == 0) return 0;
    const plat::gfx::Rect shown = logical.Normalised();
    std::vector<int32_t> papers;
    arrangement_->CollectPapers(CALayoutRect{shown.left, shown.top, shown.right, shown.bottom}, papers);
    const CALayoutManager* layout = GetLayoutManager();
    if (papers.empty() || layout == nullptr) return 0;
    return layout->PaperToPage(papers.front());
}

// Takes a page, not a paper index, and converts it for the arrangement. Nothing scrolls when the
// paper has no rectangle.
void CVireSheet::ScrollToPaper(int32_t page, int32_t percent, bool vertical) {
    const CALayoutManager* layout = GetLayoutManager();
    CALayoutRect paper;
    CALayoutPoint offset;
    if (layout == nullptr || arrangement_ == nullptr || !arrangement_->GetPaperRect(layout->PageToPaper(page), paper, offset)) {
        return;
    }
    ScrollToSpan(plat::gfx::Rect{paper.Left, paper.Top, paper.Right, paper.Bottom}, percent, vertical);
}

void CVireSheet::OnHScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) {
    const bool alongFlow = arrangement_ != nullptr && arrangement_->IsColumnForm() != 0;
    if (alongFlow) {
        // Forward means leftwards in column form, so the back code is the one that passes true to
        // PageStep, the reverse of OnVScroll.
        if (code == kPageJumpBack || code == kPageJumpOn) {
            // Code 256 steps toward the left, 257 toward the right.
            PageStep(code == kPageJumpBack);
            return;
        }
        if (CScrollBarRuler* ruler = ScrollBarRulerOf(bar, false)) ShowThumbPage(*ruler, code, position, bar, false);
    }
    CTileSheet::OnHScroll(code, position, bar);
}

void CVireSheet::OnVScroll(uint32_t code, int32_t position, plat::win::WindowHandle bar) {
    // Without an arrangement the vertical bar still counts as the flow, while OnHScroll then
    // treats its bar as a plain one.
    const bool alongFlow = arrangement_ == nullptr || arrangement_->IsColumnForm() == 0;
    if (alongFlow) {
        if (code == kPageJumpBack || code == kPageJumpOn) {
            PageStep(code == kPageJumpOn);
            return;
        }
        if (CScrollBarRuler* ruler = ScrollBarRulerOf(bar, true)) ShowThumbPage(*ruler, code, position, bar, true);
    }
    CTileSheet::OnVScroll(code, position, bar);
}

void CVireSheet::ShowThumbPage(CScrollBarRuler& ruler, uint32_t code, int32_t position, plat::win::WindowHandle bar,
                               bool vertical) {
    if (code != plat::win::SB_THUMBPOSITION && code != plat::win::SB_THUMBTRACK && code != plat::win::SB_ENDSCROLL) return;
    int32_t page = 0;
    if (code != plat::win::SB_ENDSCROLL) {
        const std::optional<plat::win::ScrollInfo> info = plat::win::GetScrollInfo(bar);
        // The scroll message carries only 16 bits of thumb position, so the tracking position is
        // read from the bar itself; the message's value serves when that fails. The end of
        // scrolling needs no lookup and passes page 0.
        page = PageAtOrigin(vertical, info ? info->trackPos : position);
    }
    ruler.ShowPageTip(code, page);
}

}  // namespace vlk
