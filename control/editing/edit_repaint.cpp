/*
 * Turns lines and items of a text into page rectangles for the view. A line's band on the page
 * axis comes from the line table, is mapped through the line's box to page coordinates, and is
 * then invalidated at once or queued on the edit root. RedrawParas merges neighbouring lines of
 * one box on one page, so that a long range gives few requests. In draft view the redraw methods
 * skip this path and pass on line numbers or the whole text.
 */
#include "control/editing/edit_repaint.h"

#include <algorithm>
#include <limits>

#include "control/editing/edit_public.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"
#include "control/layout/pages/layout_object.h"

namespace vlk {

namespace {

// The room below a new paragraph's line that the scroll for it takes as well.
constexpr int32_t kNewParagraphScrollRoom = 400;

bool IsEmptyRepaintRect(const CALayoutRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }

// Sorting each axis makes the order of the corners irrelevant: (50, 10) and (20, 40) give left 20,
// top 10, right 50, bottom 40. Unsorted, a mapping that reverses an axis would yield a rectangle
// that counts as empty.
CALayoutRect RectBetweenPoints(const CALayoutPoint& a, const CALayoutPoint& b) {
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

}  // namespace

// Empty rectangles are kept out of the min and max: {0, 0, 0, 0} would otherwise stretch a union
// with {100, 200, 300, 400} to the origin.
CALayoutRect UniteRects(const CALayoutRect& a, const CALayoutRect& b) {
    if (IsEmptyRepaintRect(a)) return b;
    if (IsEmptyRepaintRect(b)) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// view_ is initialised from root_, so root_ must stay declared before it. draft_ is read once
// here; an object kept across a change of view would still take the old path.
CEditRepaint::CEditRepaint(CParaCursor& cursor)
    : cursor_(cursor),
      root_(cursor.GetState().GetEditRoot()),
      view_(root_ != nullptr ? &root_->ViewSite() : nullptr),
      draft_(cursor.GetState().IsDraftView()) {}

bool CEditRepaint::LineBand(int32_t n, int32_t& top, int32_t& extent) {
    const CALayoutLine* line = cursor_.GetTable().GetParaLine(n);
    if (line == nullptr) return false;
    top = line->Y;
    // The band covers the larger of the line's own extent and its advance less one: space 100,
    // height 300 and advance 450 give 449. The floor of 1 keeps it from being empty.
    extent = std::max({line->SpaceBefore + line->Height, line->GetAdvance() - 1, 1});
    return true;
}

bool CEditRepaint::LocalToPageRect(int32_t n, int32_t u0, int32_t u1, int32_t v0, int32_t v1, int32_t& page,
                                   CALayoutRect& out) {
    // Asked without GetParaKeyOf, so that a line without a box leaves the cursor's error alone.
    const CALayoutKey key = cursor_.GetParaLayoutKey(n);
    page = cursor_.GetParaPage(n);
    if (key.Kind == 0 || page < 0) return false;
    const CALayoutObject* box = cursor_.GetTextAccess().FindBoxOnPage(key, page);
    if (box == nullptr) return false;
    const CALayoutRect inner = box->GetInnerRect();
    const bool vertical = box->IsVerticalWriting() == 1;
    // u past the box's line length stands for the line's end.
    const int32_t lineLength = vertical ? inner.Height() : inner.Width();
    // Whole-line callers pass the largest int32_t, which must be cut before the mapping. The
    // widening in ItemsRect is cut here too: with a line length of 8000, 7900 + 500 becomes 8000.
    u1 = std::min(u1, lineLength);
    out = RectBetweenPoints(CTextAccess::BoxToPage(inner, vertical, u0, v0), CTextAccess::BoxToPage(inner, vertical, u1, v1));
    return !IsEmptyRepaintRect(out);
}

bool CEditRepaint::LineRect(int32_t n, bool fullLine, int32_t& page, CALayoutRect& out) {
    int32_t top = 0;
    int32_t extent = 0;
    if (!LineBand(n, top, extent)) return false;
    // Characters raised or lowered off the line may reach half its height beyond it.
    const CALayoutLine* line = cursor_.GetTable().GetParaLine(n);
    if (!fullLine && line != nullptr && (line->Flags & line_flag::kHasMetrics) != 0) {
        // An extent of 301 gives half 150 and a new extent of 601, so the band grows by exactly
        // 150 on both sides.
        const int32_t half = extent / 2;
        top -= half;
        extent += 2 * half;
    }
    if (!LocalToPageRect(n, 0, std::numeric_limits<int32_t>::max(), top, top + extent, page, out)) return false;
    if (fullLine) {
        CALayoutRect items;
        int32_t itemsPage = page;
        CParaTable& table = cursor_.GetTable();
        // Rectangles of different pages have no common coordinates, so only items on the same page
        // are united. The separate itemsPage keeps a failed call from changing the caller's page.
        if (ItemsRect(n, 0, table.GetLastLineIndex(n, false), false, itemsPage, items) && itemsPage == page) {
            out = UniteRects(out, items);
        }
    }
    return true;
}

bool CEditRepaint::ItemsRect(int32_t n, int32_t firstItem, int32_t lastItem, bool widen, int32_t& page,
                             CALayoutRect& out) {
    CParaTable& table = cursor_.GetTable();
    CParaTableLock lock(table);
    const int32_t lastIndex = table.GetLastLineIndex(n, false);
    // Items -1..99 of a line whose last index is 12 become 0..12, while 13..20 ends up as 13..12
    // and fails.
    firstItem = std::max(firstItem, 0);
    lastItem = std::min(lastItem, lastIndex);
    if (table.GetRow(firstItem, n, false) == nullptr || lastItem < firstItem) return false;
    CALayoutPoint start;
    CALayoutPoint end;
    if (table.GetLineOrigin(firstItem, n, start, false) == 0 || table.GetLineOrigin(lastItem, n, end, false) == 0) {
        return false;
    }
    // A last item of width 0 still counts as 1, so the rectangle does not collapse: X 2000 gives
    // 2001, or 2501 when widened.
    int32_t u1 = end.X + std::max(table.GetLineSize(lastItem, n).Width, 1);
    const bool bodyText = cursor_.GetAreaLayout() != nullptr && cursor_.GetAreaLayout()->IsMainArea();
    if (widen || (lastItem == lastIndex && bodyText)) u1 += kWidenUnits;
    int32_t top = 0;
    int32_t extent = 0;
    if (!LineBand(n, top, extent)) return false;
    return LocalToPageRect(n, start.X, u1, top, top + extent, page, out);
}

bool CEditRepaint::ShownPages(int32_t& firstPage, int32_t& lastPage) {
    int32_t firstPaper = 0;
    int32_t lastPaper = 0;
    if (view_ == nullptr || draft_ || !view_->GetShownPaperRange(firstPaper, lastPaper)) return false;
    const CALayoutManager& manager = cursor_.GetState().GetLayoutManager();
    firstPage = manager.PaperToPage(firstPaper);
    // A paper can hold several pages: if the last one starts at page 6 and has 2, lastPage is 7. A
    // count of 0 is taken as 1.
    lastPage = manager.PaperToPage(lastPaper) + std::max(manager.GetPaperPageCount(lastPaper), 1) - 1;
    return firstPage >= 0 && lastPage >= firstPage;
}

void CEditRepaint::RedrawParas(int32_t a, int32_t b, bool fullLines, bool immediate) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    if (view_ == nullptr || area == nullptr) return;
    if (draft_) {
        // b is passed on unchanged, since the view also reads -1 as the end of the text.
        view_->RedrawDraftLines(area->IsMainArea(), a, b, fullLines);
        return;
    }
    int32_t firstPage = 0;
    int32_t lastPage = 0;
    if (!ShownPages(firstPage, lastPage)) return;
    CALayoutManager& manager = cursor_.GetState().GetLayoutManager();
    CParaTable& table = cursor_.GetTable();
    // A negative b runs to the text's end; lines past the laid-out part are laid out as the walk
    // reaches them.
    if (b < 0) b = std::numeric_limits<int32_t>::max();
    int32_t n = std::max(a, 0);
    // Body lines before the shown pages are passed without asking the layout about each.
    if (area->IsMainArea()) n = std::max(n, manager.FirstLineOfPage(firstPage));
    int32_t currentPage = -1;
    CALayoutKey currentBox;
    CALayoutRect united;
    const auto invalidate = [&](int32_t page) {
        if (immediate) {
            view_->InvalidatePageRect(page, united);
        } else {
            // root_ needs no test here, because view_ is non-null only when root_ is.
            root_->AddPendingRedraw(page, united);
        }
    };
    const auto emit = [&]() {
        // currentPage is -1 until a first line has been gathered, so the first change of box emits
        // nothing.
        if (currentPage < 0 || IsEmptyRepaintRect(united)) return;
        invalidate(currentPage);
        // A box repeated on every page of its paper shows the same area on the further pages.
        if (cursor_.GetTextAccess().GetBoxClass(currentBox, currentPage) != layout_kind::kHeaderFooter) return;
        const int32_t paper = manager.PageToPaper(currentPage);
        // paperEnd is exclusive: a paper starting at page 4 with 3 pages gives 7, so a box
        // gathered on page 4 is repeated on 5 and 6, as far as lastPage allows.
        const int32_t paperEnd = manager.PaperToPage(paper) + std::max(manager.GetPaperPageCount(paper), 1);
        for (int32_t page = currentPage + 1; page < paperEnd && page <= lastPage; ++page) invalidate(page);
    };
    for (; n >= 0 && n <= b; ++n) {
        // Body lines past the shown pages end the walk before they are laid out.
        if (area->IsMainArea() && manager.FindPageOfLine(area, n) > lastPage) break;
        // With an open b this is what stops the walk at the end of the text.
        if (table.EnsurePara(n) == 0) break;
        int32_t page = -1;
        CALayoutRect rect;
        if (!LineRect(n, fullLines, page, rect)) continue;
        // Texts outside the main area skip the earlier page test and end here. Both breaks presume
        // that pages do not go back as line numbers rise.
        if (page > lastPage) break;
        if (page < firstPage) continue;
        const CALayoutKey box = cursor_.GetParaLayoutKey(n);
        if (page != currentPage || !(box == currentBox)) {
            // The gathered group goes out before its page, box and rectangle are overwritten, as
            // emit reads all three.
            emit();
            currentPage = page;
            currentBox = box;
            united = rect;
        } else {
            united = UniteRects(united, rect);
        }
    }
    // The last group has had no following change of box to send it out.
    emit();
}

void CEditRepaint::RedrawLines(int32_t a, int32_t b, bool fullLines) {
    RedrawParas(a, b, fullLines, false);
    // The flush also runs when RedrawParas returned early, and it is not limited to the lines
    // given here.
    if (root_ != nullptr) root_->FlushPendingRedraws();
}

void CEditRepaint::RedrawLineRange(int32_t n, int32_t firstItem, int32_t lastItem, bool widen) {
    if (view_ == nullptr) return;
    if (draft_) {
        CAAreaLayout* area = cursor_.GetAreaLayout();
        // Draft view has no item-wise redraw, so the whole line is redrawn and the item range and
        // widen are ignored.
        if (area != nullptr) view_->RedrawDraftLines(area->IsMainArea(), n, n, false);
        return;
    }
    int32_t page = -1;
    CALayoutRect rect;
    if (ItemsRect(n, firstItem, lastItem, widen, page, rect)) view_->InvalidatePageRect(page, rect);
}

void CEditRepaint::RedrawPapersFrom(int32_t paper) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    if (view_ == nullptr || area == nullptr) return;
    if (draft_) {
        view_->RedrawDraftText(area->IsMainArea());
        return;
    }
    int32_t firstPaper = 0;
    int32_t lastPaper = 0;
    if (!view_->GetShownPaperRange(firstPaper, lastPaper)) return;
    // With papers 3 to 5 shown, a start at 4 invalidates 4 and 5, and a start at 6 nothing.
    for (int32_t p = std::max(paper, firstPaper); p <= lastPaper; ++p) view_->InvalidatePaper(p, nullptr);
}

bool CEditRepaint::ScrollForNewParagraph(int32_t n) {
    CAAreaLayout* area = cursor_.GetAreaLayout();
    if (view_ == nullptr || area == nullptr || !area->IsMainArea() || draft_) return false;
    int32_t top = 0;
    int32_t extent = 0;
    int32_t page = -1;
    CALayoutRect rect;
    // The rectangle includes the room below the line: top 1200 and extent 300 give a band from
    // 1200 to 1900.
    if (!LineBand(n, top, extent) ||
        !LocalToPageRect(n, 0, std::numeric_limits<int32_t>::max(), top, top + extent + kNewParagraphScrollRoom, page,
                         rect)) {
        return false;
    }
    // page is valid only because LocalToPageRect has succeeded and filled it.
    const bool vertical = cursor_.GetTextAccess().IsVerticalAt(cursor_.GetParaLayoutKey(n), page, true) != 0;
    return view_->ScrollAreaForParagraph(page, rect, vertical ? -top : top);
}

}  // namespace vlk
