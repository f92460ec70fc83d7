#pragma once
// The repaint decision around one edit. An edit operation fills the redraw hints, starts a
// redraw tracker on the line and item it edits (the layout state before the change is recorded),
// makes its change, and finishes the tracker: the tracker compares the layout with what it
// recorded and asks the view to repaint exactly what moved: the items from the one before the
// edit when nothing else moved, whole lines, or everything from the edited line on.

#include <cstdint>
#include <vector>

#include "control/editing/edit_public.h"

namespace vlk {

class CParaCursor;

// Ten flags that an edit operation sets before the tracker finishes. Cleared before use.
struct CEditRedrawHints {
    int32_t FootnoteRefresh = 0;   // the footnotes are refreshed after the redraw
    int32_t ToTextEnd = 0;         // the redraw runs from the edited line to the end of the text
    int32_t AllPapers = 0;         // every shown paper from the edited one on is repainted
    int32_t RedrawToEnd = 0;       // the edited lines are redrawn as a range of lines
    int32_t FullLines = 0;         // whole lines, each united with the rectangles of its items
    int32_t ParagraphView = 0;     // 1 scroll for a new paragraph, 2 paragraph join
    int32_t DeferredRelayout = 0;  // the relayout stays pending; only the edited line's items repaint
    int32_t RuledLine = 0;         // the edit was in a line of a ruled-line table
    int32_t CompareSpan = 0;       // the line's span offset and thickness tell a layout change
    int32_t Widen = 0;             // the repainted items reach 500 units further
};
static_assert(sizeof(CEditRedrawHints) == 40);

// The paragraph-view kinds of the hints.
inline constexpr int32_t kParagraphViewScroll = 1;
inline constexpr int32_t kParagraphViewJoin = 2;

class CEditRedrawTracker {
public:
    CEditRedrawTracker() = default;
    // Unregisters from the edit root object.
    ~CEditRedrawTracker();
    CEditRedrawTracker(const CEditRedrawTracker&) = delete;
    CEditRedrawTracker& operator=(const CEditRedrawTracker&) = delete;

    // Records the layout around the edited line and item (item -1: none) before the change and
    // registers with the edit root object. relayoutPending: the edit cursor holds a pending
    // relayout (the lines of the edited paragraph are then not queued for repaint).
    void Begin(CParaCursor& cursor, int32_t line, int32_t item, const CEditRedrawHints& hints, bool relayoutPending);
    // Whether the layout around the recorded line changed; boxChanged when the line's box now
    // holds another range of lines.
    bool LayoutChanged(CParaCursor& cursor, int32_t line, int32_t item, const CEditRedrawHints& hints,
                       bool& boxChanged);
    // Repaints after the change by the hints, for line a (-1: the recorded line) and item s (-1:
    // the whole line).
    void Finish(CParaCursor& cursor, CEditRedrawHints& hints, int32_t a, int32_t s);

    int32_t FirstLine() const { return firstLine_; }
    // The x of the edit position: the middle of the item before the edited one; -1 none.
    int32_t EditX() const { return editX_; }

private:
    // The middle of item i (not below 0) of line n along the line.
    static int32_t ItemMiddle(CParaCursor& cursor, int32_t n, int32_t i);
    // The span end of line n on the page axis; 0x7FFFFFFF when the line is skipped.
    static int32_t SpanEnd(CParaCursor& cursor, int32_t n);
    // The layout value of item i of line n in a ruled-line table: the number of row lines its
    // cell takes (a cell whose text wraps into another row line changes it); 0 outside a cell.
    static int32_t CellRowLines(CParaCursor& cursor, int32_t n, int32_t i);
    // The repaint of one edited item s of line c of a ruled-line table: from the item before it
    // (the start of its cell's run of items when that item moved) to the item before the next
    // cell column.
    void RedrawCellItems(CParaCursor& cursor, int32_t c, int32_t s, bool widen);

    CEditPublic* root_ = nullptr;
    int32_t firstLine_ = -1;
    int32_t lineCount_ = 0;
    int32_t editX_ = -1;
    int32_t boxFirst_ = -1;
    int32_t boxLast_ = -1;
    int32_t paraLast_ = -1;
    int32_t spanEnd_ = 0;
    int32_t cellRowLines_ = 0;
    int32_t spanOffset_ = 0;
    int32_t thickness_ = 0;
    bool boxChanged_ = false;
    // The lines of the edited paragraph, repainted unless the relayout is deferred.
    int32_t queuedFirst_ = -1;
    int32_t queuedLast_ = -1;
    std::vector<CPendingRedraw> rects_;
};

}  // namespace vlk
