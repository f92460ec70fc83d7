/*
 * Brings a page arrangement into line with the view settings and measures papers for it.
 * UpdateArrangement chooses the row or column form, then hands it the kept sides, gaps, outer
 * margins and wrap extent, merging what the setters return into one changed flag. The gaps must be
 * settled before the wrap extent, which is computed from them. MeasurePaper gives a paper's size
 * and body offset once the sides that are not kept are cut away.
 */
#include <algorithm>
#include <limits>
#include <new>

#include "control/layout/pages/layout_manager.h"
#include "control/panes/page_arrangement.h"
#include "control/panes/view_settings.h"

namespace vlk {

namespace {

// Gap and outer margin used on an axis whose margins are hidden.
constexpr int32_t kHiddenMarginGap = 400;
constexpr int32_t kHiddenOuterMargin = 325;

int32_t ToInt32Range(int64_t value, int64_t low) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, low, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int UpdateArrangement(std::unique_ptr<CPageArrangement>& arrangement, IArrangedPapers& papers,
                      const CViewSettings& settings, const ArrangeDocumentFacts& facts) {
    constexpr int32_t kTarget = kTargetCurrent;
    const int column = facts.vertical != 0 ? 1 : 0;
    int changed = 0;
    // The form is fixed by the object's class, so a change of writing direction needs a new
    // object; otherwise the existing one is cleared and refilled, which alone does not count as a
    // change.
    if (arrangement == nullptr || arrangement->IsColumnForm() != column) {
        CPageArrangement* made = column != 0 ? static_cast<CPageArrangement*>(new (std::nothrow) CColumnArrangement(papers))
                                             : new (std::nothrow) CRowArrangement(papers);
        // A failed allocation returns before the reset, so the previous arrangement stays in place
        // untouched.
        if (made == nullptr) return 0;
        arrangement.reset(made);
        changed = 1;
    } else {
        arrangement->Clear();
    }
    CPageArrangement& target = *arrangement;

    // Margins are cut only when their area is hidden and the multi-page number is exactly 1. A row
    // form then still keeps left and right, so its X gap comes from the settings while its Y gap
    // is 400 and its Y outer margin 325.
    const bool keepAll = settings.IsMarginAreaShown(kTarget) || settings.GetMultiPageNumber(kTarget) != 1;
    const uint32_t sides = keepAll ? kKeepAll : (column != 0 ? kKeepTop | kKeepBottom : kKeepLeft | kKeepRight);
    changed |= target.SetKeptSides(sides);

    const auto [vSpace, hSpace] = settings.GetPaperSpace(kTarget);
    const bool sidesX = (sides & (kKeepLeft | kKeepRight)) == (kKeepLeft | kKeepRight);
    const bool sidesY = (sides & (kKeepTop | kKeepBottom)) == (kKeepTop | kKeepBottom);
    const int32_t gapX = sidesX ? vSpace : kHiddenMarginGap;
    const int32_t gapY = sidesY ? hSpace : kHiddenMarginGap;
    changed |= target.SetGaps(gapX, gapY);
    const int64_t min32 = std::numeric_limits<int32_t>::min();
    // The doubling is done in 64 bits because twice a large space can exceed 32 bits before the
    // clamp.
    changed |= target.SetOuterMargins(sidesX ? ToInt32Range(int64_t{2} * vSpace, min32) : kHiddenOuterMargin,
                                      sidesY ? ToInt32Range(int64_t{2} * hSpace, min32) : kHiddenOuterMargin);

    if (settings.HasPageDeco(kDecoRegistryPageNumber, kTarget)) {
        changed |= target.SetWrapExtent(0);
    } else {
        changed |= target.SetFirstMultiPaper(facts.firstPagePaper);
        // One step is a paper plus the gap after it: 3 pages of width 1000 with a gap of 200 give
        // an extent of 3600.
        const int64_t step = column != 0 ? int64_t{facts.paperHeight} + gapY : int64_t{facts.paperWidth} + gapX;
        changed |= target.SetWrapExtent(ToInt32Range(int64_t{settings.GetMultiPageNumber(kTarget)} * step, 0));
    }
    changed |= target.SetSpreadMode(settings.GetScreenType() == kScreenPrint ? 1 : 0);
    return changed;
}

bool CLayoutArrangedPapers::MeasurePaper(int32_t paper, uint32_t keptSides, PaperSlot& slot) {
    // A negative index is refused before any layout is requested, and the paper count is read only
    // after that layout has run.
    if (paper < 0 || manager_.LayoutPapersTo(paper, 1) == 0 || paper >= manager_.GetPaperCount()) return false;
    const int32_t firstPage = manager_.PaperToPage(paper);
    CALayoutRect paperRect;
    if (!manager_.GetPaperRect(manager_.GetPageStyle(firstPage), paperRect)) return false;
    CALayoutRect shown = paperRect;
    // The shown area becomes the union of the page bodies on this paper. Pages without a body
    // rectangle are passed over, and if none has one the whole paper stays shown.
    if (keptSides != kKeepAll) {
        bool any = false;
        const int32_t pages = manager_.GetPaperPageCount(paper);
        for (int32_t page = firstPage; page < firstPage + pages; ++page) {
            CALayoutRect body;
            if (!manager_.GetBodyRect(page, manager_.GetPageStyle(page), body)) continue;
            shown = any ? CALayoutRect{std::min(shown.Left, body.Left), std::min(shown.Top, body.Top),
                                       std::max(shown.Right, body.Right), std::max(shown.Bottom, body.Bottom)}
                        : body;
            any = true;
        }
        // Kept sides go back to the paper's edge. For a paper 2100 wide with bodies from 200 to
        // 1800, keeping neither side gives width 1600 and bodyX 200; keeping both gives 2100 and
        // 0.
        if ((keptSides & kKeepTop) != 0) shown.Top = paperRect.Top;
        if ((keptSides & kKeepLeft) != 0) shown.Left = paperRect.Left;
        if ((keptSides & kKeepRight) != 0) shown.Right = paperRect.Right;
        if ((keptSides & kKeepBottom) != 0) shown.Bottom = paperRect.Bottom;
        shown = {std::max(shown.Left, paperRect.Left), std::max(shown.Top, paperRect.Top),
                 std::min(shown.Right, paperRect.Right), std::min(shown.Bottom, paperRect.Bottom)};
        // Clipping a body that lies wholly outside the paper can leave its edges crossed;
        // collapsing them yields a size of 0 instead of a negative one.
        if (shown.Right < shown.Left) shown.Right = shown.Left;
        if (shown.Bottom < shown.Top) shown.Bottom = shown.Top;
    }
    slot.width = shown.Width();
    slot.height = shown.Height();
    slot.bodyX = shown.Left - paperRect.Left;
    slot.bodyY = shown.Top - paperRect.Top;
    return true;
}

}  // namespace vlk
