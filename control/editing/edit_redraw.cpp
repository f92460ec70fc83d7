/*
 * Takes a snapshot of the layout around an edit and, once the edit is made, repaints according to
 * how the layout differs from it. Begin must run before the change, since it stores the line's
 * box, paragraph end, span and edit x that LayoutChanged later holds against the live paragraph
 * table. Finish runs LayoutChanged itself unless the relayout is deferred, and a detected change
 * overrides the caller's hints so that the repaint reaches the text end. Between Begin and
 * destruction the edit root is given the address of the tracker's rectangle list, which Finish
 * passes to the view.
 */
#include "control/editing/edit_redraw.h"

#include <algorithm>
#include <cstdlib>

#include "control/core/shell/undo_journal.h"
#include "control/core/shell/undo_journal_codes.h"
#include "control/core/shell/vireon_control.h"
#include "control/editing/edit_layout_state.h"
#include "control/editing/edit_repaint.h"
#include "control/editing/para_cell_queries.h"
#include "control/editing/para_cursor.h"
#include "control/layout/line_cell_queries.h"
#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_manager.h"

namespace vlk {

namespace {

// Span ends are only compared for equality, so a line that becomes skipped or shown during the
// edit counts as a layout change.
constexpr int32_t kSkippedLineSpanEnd = 0x7FFFFFFF;

// Cancels the view's paragraph-view notice when the redraw ends without the join update.
struct ParagraphViewNoticeEnd {
    IEditControllerSite* controller;
    ~ParagraphViewNoticeEnd() {
        if (controller != nullptr) controller->CancelParagraphViewUpdate();
    }
};

// The first and last line of the box that holds line n; n and n when it has none.
void TrackedBoxRange(CParaCursor& cursor, int32_t n, int32_t& first, int32_t& last) {
    first = last = n;
    const CALayoutKey key = cursor.GetParaLayoutKey(n);
    if (key.Kind == 0) return;
    const int32_t page = cursor.GetParaPage(n);
    const int32_t boxFirst = cursor.GetTextAccess().GetBoxFirstPara(key, page);
    const int32_t boxLast = cursor.GetTextAccess().GetBoxLastPara(key, page);
    if (boxFirst >= 0 && boxLast >= boxFirst) {
        first = boxFirst;
        last = boxLast;
    }
}

}  // namespace

CEditRedrawTracker::~CEditRedrawTracker() {
    // The root was given the address of rects_, which dies with this object, so the pointer is
    // taken back here.
    if (root_ != nullptr) root_->SetTrackerRedraws(nullptr);
}

int32_t CEditRedrawTracker::ItemMiddle(CParaCursor& cursor, int32_t n, int32_t i) {
    CParaTable& table = cursor.GetTable();
    CParaTableLock lock(table);
    // An edit at item 0 asks for item -1; the clamp measures item 0 instead, before and after the
    // change alike, so the two values stay comparable. An item starting at 1000 with width 200
    // gives 1100.
    i = std::max(i, 0);
    CALayoutPoint origin;
    if (table.GetLineOrigin(i, n, origin, cursor.GetState().IsDraftView()) == 0) return -1;
    return origin.X + table.GetLineSize(i, n).Width / 2;
}

int32_t CEditRedrawTracker::SpanEnd(CParaCursor& cursor, int32_t n) {
    CParaTable& table = cursor.GetTable();
    if (table.IsSkipped(n) != 0) return kSkippedLineSpanEnd;
    const bool draft = cursor.GetState().IsDraftView();
    return table.GetSpanOffset(n, draft) + table.GetParaExtent(n, draft);
}

int32_t CEditRedrawTracker::CellRowLines(CParaCursor& cursor, int32_t n, int32_t i) {
    if (i < 0) return 0;
    int32_t rowLine = -1;
    int32_t column = -1;
    GetCellOfLineItem(cursor.GetTable(), n, i, rowLine, column);
    // Asked after the query, which may have laid the line's paper out again.
    CAAreaLayout* area = cursor.GetAreaLayout();
    return rowLine >= 0 && area != nullptr ? area->Cells().CountRowLines(rowLine, column, false) : 0;
}

void CEditRedrawTracker::RedrawCellItems(CParaCursor& cursor, int32_t c, int32_t s, bool widen) {
    CParaTable& table = cursor.GetTable();
    const int32_t lastItem = table.GetLastLineIndex(c, false);
    // The cell's items end before the next cell column.
    int32_t end = s;
    while (end <= lastItem && table.IsLineFlagged400(end, c) == 0) ++end;
    // With items 4 and 9 flagged and s = 7, end has stopped at 9. If item 6 still has its recorded
    // middle, items 6 to 8 are repainted; if it moved, from walks back to 5, just behind the
    // flagged item, and 5 to 8 are repainted.
    int32_t from = s;
    if (ItemMiddle(cursor, c, s - 1) != editX_) {
        while (from > 0 && table.IsLineFlagged400(from - 1, c) == 0) --from;
    } else if (s > 0 && table.IsLineFlagged400(s - 1, c) == 0) {
        from = s - 1;
    }
    CEditRepaint(cursor).RedrawLineRange(c, std::max(from, 0), end - 1, widen);
}

void CEditRedrawTracker::Begin(CParaCursor& cursor, int32_t line, int32_t item, const CEditRedrawHints& hints,
                               bool relayoutPending) {
    CParaTable& table = cursor.GetTable();
    const bool draft = cursor.GetState().IsDraftView();
    root_ = cursor.GetState().GetEditRoot();
    if (root_ != nullptr) root_->SetTrackerRedraws(&rects_);
    editX_ = -1;
    firstLine_ = boxFirst_ = boxLast_ = line;
    if (!draft) TrackedBoxRange(cursor, line, boxFirst_, boxLast_);
    paraLast_ = table.GetGroupLastPara(line);
    // Only one set of values is recorded here, so LayoutChanged must see the same CompareSpan as
    // Begin; otherwise it compares fields that this call did not fill.
    if (hints.CompareSpan != 0) {
        spanOffset_ = table.GetSpanOffset(line, draft);
        thickness_ = table.GetParaExtent(line, draft);
    } else {
        lineCount_ = table.GetLastParaIndex();
        spanEnd_ = SpanEnd(cursor, paraLast_);
        cellRowLines_ = hints.RuledLine != 0 ? CellRowLines(cursor, line, item) : 0;
        int32_t isLast = 0;
        if (table.IsPastEnd(line, isLast) != 0) {
            // A line past the end is replaced by the last line, and the early return queues no
            // paragraph and leaves editX_ at -1.
            firstLine_ = lineCount_;
            return;
        }
    }
    if (!relayoutPending) {
        queuedFirst_ = line;
        queuedLast_ = std::max(paraLast_, line);
    }
    if (item >= 0) editX_ = ItemMiddle(cursor, line, item - 1);
}

bool CEditRedrawTracker::LayoutChanged(CParaCursor& cursor, int32_t line, int32_t item,
                                       const CEditRedrawHints& hints, bool& boxChanged) {
    CParaTable& table = cursor.GetTable();
    const bool draft = cursor.GetState().IsDraftView();
    boxChanged = false;
    int32_t boxFirst = boxFirst_;
    int32_t boxLast = boxLast_;
    if (!draft) {
        TrackedBoxRange(cursor, firstLine_, boxFirst, boxLast);
        boxChanged = boxFirst != boxFirst_ || boxLast != boxLast_;
        // The box holds other lines now: the repaint starts where the controller finds the
        // first changed line.
        if (boxChanged && root_ != nullptr) firstLine_ = root_->ControllerSite().FindFirstChangedLine(cursor, firstLine_);
    }
    boxChanged_ = boxChanged;
    if (hints.CompareSpan != 0) {
        return line != firstLine_ || boxChanged || table.GetSpanOffset(line, draft) != spanOffset_ ||
               table.GetParaExtent(line, draft) != thickness_;
    }
    const int32_t paraLast = table.GetGroupLastPara(firstLine_);
    // An equal line count is not enough: a paragraph at offset 3000 that grows from 400 to 600
    // moves its span end from 3400 to 3600, and what follows it has to be repainted.
    if (table.GetLastParaIndex() != lineCount_ || boxLast != boxLast_ || paraLast != paraLast_ ||
        SpanEnd(cursor, paraLast) != spanEnd_) {
        return true;
    }
    return hints.RuledLine != 0 && item >= 0 && CellRowLines(cursor, line, item) != cellRowLines_;
}

void CEditRedrawTracker::Finish(CParaCursor& cursor, CEditRedrawHints& hints, int32_t a, int32_t s) {
    CEditRepaint repaint(cursor);
    CParaTable& table = cursor.GetTable();
    CAAreaLayout* area = cursor.GetAreaLayout();
    const bool bodyText = area != nullptr && area->IsMainArea();
    const bool draft = cursor.GetState().IsDraftView();
    bool boxChanged = boxChanged_;
    // A negative a stands for the recorded line. LayoutChanged may move firstLine_, so it has to
    // run before c is read from it; with the relayout deferred it is skipped, and firstLine_ stays
    // as it was.
    const bool changed =
        hints.DeferredRelayout == 0 && LayoutChanged(cursor, a < 0 ? firstLine_ : a, s, hints, boxChanged);

    // 1-2: the lines to repaint.
    int32_t c = firstLine_;
    int32_t count = 1;
    if (!changed) {
        if (a >= 0) {
            count = std::abs(a - c) + 1;
            c = std::min(a, c);
        }
    } else {
        // With RuledLine cleared and RedrawToEnd set, the text-end step below sets last to -1
        // instead of queueing the lines, and RedrawParas then covers the rest of the text.
        hints.RuledLine = 0;
        hints.RedrawToEnd = 1;
        hints.ToTextEnd = 1;
        if (a >= 0) c = std::min(a, c);
    }
    int32_t last = c + count - 1;
    IEditControllerSite* controller = root_ != nullptr ? &root_->ControllerSite() : nullptr;

    // 3: a change of more than one line in the body may move the footnotes.
    if (bodyText && (hints.RedrawToEnd != 0 || count > 1) && controller != nullptr &&
        controller->DocumentHasFootnotes()) {
        hints.FootnoteRefresh = 1;
    }
    // 4: numbering or page references may have changed on every later paper.
    if (hints.AllPapers != 0) {
        if (CUndoJournal* journal = cursor.GetState().GetControl().GetUndoJournal()) {
            static_cast<void>(journal->AddRecord(undo_code::kLayoutChanged));
        }
        if (draft) {
            repaint.RedrawPapersFrom(0);
            hints.FootnoteRefresh = 1;
        } else {
            CALayoutManager& manager = cursor.GetState().GetLayoutManager();
            repaint.RedrawPapersFrom(manager.PageToPaper(std::max(cursor.GetParaPage(c), 0)));
        }
    }
    // The edited paragraph, unless the relayout waits and only the edited items repaint.
    if (hints.DeferredRelayout == 0 && queuedFirst_ >= 0 && root_ != nullptr) {
        // queuedFirst_ is still -1 when Begin was told of a pending relayout or got a line past
        // the end; nothing is queued then.
        root_->AddPendingParaRedraw(cursor, queuedFirst_, queuedLast_);
    }
    // 5: to the end of the text.
    if (hints.ToTextEnd != 0) {
        if (hints.RedrawToEnd == 0 || hints.RuledLine != 0) {
            if (root_ != nullptr) root_->AddPendingParaRedraw(cursor, c, -1);
            // This -1 is not a length: it keeps the repaint below out of the single-item branches,
            // which need a count of 1.
            count = -1;
        } else {
            last = -1;
        }
    }
    // 6: a new or joined paragraph scrolls the view instead of repainting it. The view's
    // paragraph-view notice ends with the redraw: the join update ends it, else its cancel once
    // the repaint was asked for.
    ParagraphViewNoticeEnd noticeEnd{hints.ParagraphView != 0 ? controller : nullptr};
    if (hints.ParagraphView != 0 && !boxChanged) {
        // A join that the controller does not update falls through to the repaint, and noticeEnd
        // then cancels the notice on leaving the function. Only the scroll kind tries
        // ScrollForNewParagraph.
        const bool joinUpdated = hints.ParagraphView == kParagraphViewJoin && controller != nullptr &&
                                 controller->UpdateJoinedParagraphView(cursor, c);
        if (joinUpdated) noticeEnd.controller = nullptr;
        const bool scrolled = joinUpdated || (hints.ParagraphView == kParagraphViewScroll && repaint.ScrollForNewParagraph(c));
        if (scrolled) {
            if (root_ != nullptr) root_->FlushPendingRedraws();
            if (hints.FootnoteRefresh != 0 && controller != nullptr) controller->RefreshFootnotes();
            return;
        }
    }
    // The hints are the caller's own object, so this 0 also shows it that the paragraph was
    // repainted, not scrolled.
    hints.ParagraphView = 0;
    // 7-9: the repaint itself.
    if (hints.RedrawToEnd != 0) {
        repaint.RedrawParas(c, last, true, hints.RuledLine != 0);
        if (root_ != nullptr) root_->FlushPendingRedraws();
    } else if (s == -1 || count != 1) {
        repaint.RedrawLines(c, last, hints.FullLines != 0);
    } else if (hints.RuledLine != 0) {
        RedrawCellItems(cursor, c, s, hints.Widen != 0);
        if (root_ != nullptr) root_->FlushPendingRedraws();
    } else {
        // The item before the edit stands where it stood: the line repaints from it on.
        if (ItemMiddle(cursor, c, s - 1) == editX_) {
            // Items behind the edit can shift along the line, so the range runs to the last item.
            // For s = 6 it starts at item 5; for s = 0 the clamp starts it at item 0.
            repaint.RedrawLineRange(c, std::max(s - 1, 0), table.GetLastLineIndex(c, false), hints.Widen != 0);
        } else {
            repaint.RedrawLines(c, c, hints.FullLines != 0);
        }
        if (root_ != nullptr) root_->FlushPendingRedraws();
    }
    // 10: what others added to the tracker's own list.
    if (root_ != nullptr && !rects_.empty()) {
        for (const CPendingRedraw& r : rects_) root_->ViewSite().InvalidatePageRect(r.page, r.rect);
        rects_.clear();
    }
    if (hints.FootnoteRefresh != 0 && controller != nullptr) controller->RefreshFootnotes();
}

}  // namespace vlk
