#pragma once
// The highlight geometry of one range unit: one rectangle per line of the range, in page
// coordinates, handed to the view, which draws them in reverse video. A new computation reuses
// every line whose rectangle it already has (the same line and the same items), so that
// extending a selection recomputes only the lines at its ends, and an edit inside one line
// recomputes that line alone (UpdateLineRect). The lines' item counts are kept in a cache of 20
// lines; a to-the-end highlight of the body remembers the lines it painted.

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "control/editing/highlight_span_list.h"
#include "control/editing/line_bitmap.h"
#include "control/editing/range_highlight.h"

namespace vlk {

class CEditPublic;
class CParaCursor;
class CTextPos;

class CRangeRects {
public:
    // Kinds of computation.
    static constexpr int32_t kKindChars = 1;  // from the start item to the end item
    static constexpr int32_t kKindLines = 2;  // whole lines
    static constexpr int32_t kKindBox = 3;    // the same items of every line (a box range)
    static constexpr int32_t kKindToEnd = 4;  // whole lines to the text's end, the shown ones only
    static constexpr int32_t kKindSpans = 5;  // the spans of a list

    static constexpr size_t kCacheSize = 20;

    // The cursor is the range unit's own; it outlives the geometry.
    CRangeRects(CEditPublic& root, CParaCursor& cursor);
    virtual ~CRangeRects();
    CRangeRects(const CRangeRects&) = delete;
    CRangeRects& operator=(const CRangeRects&) = delete;

    // Computes the rectangles of a kind between two positions (in text order) and hands them to
    // the view (redrawn unless held). 1, or 0 when a line of the span cannot be had.
    [[nodiscard]] int BuildRects(int32_t kind, const CTextPos& start, const CTextPos& end);
    // The same rectangles into out, not handed to the view (whoever shows them names itself as
    // their owner).
    [[nodiscard]] int ComputeRects(int32_t kind, const CTextPos& start, const CTextPos& end,
                                   std::vector<CHighlightRect>& out);
    // The rectangles of a list of spans of the start's text (kind 5), handed to the view: 1, or
    // 0 when a span's line cannot be had.
    [[nodiscard]] int ShowSpanList(const CTextPos& start, const CHighlightSpanList& list);
    // Highlights the characters [startIndex, endIndex) of a text (a search hit) as a kind-1
    // span, first scrolling its first line into view when asked (the request is the view's
    // scroll hint), clear of the screen rectangle avoid when one is given. 0 for an index of -1
    // or one the text does not have, else BuildRects' answer.
    [[nodiscard]] int HighlightTextSpan(uint16_t textId, int32_t startIndex, int32_t endIndex, int32_t request,
                                        const CALayoutRect* avoid = nullptr);
    // Recomputes the rectangle of one line of the span between start and end after an edit
    // changed that line, keeping every other line's, and hands them to the view with that kind.
    // Kind 1 gives the start line the part from the start item, the end line the part to the end
    // item and any other line the whole line; kinds 2 and 4 the whole line (marked painted); kind
    // 3 the box's items. 0 for another kind, a line outside the span or beyond the text, or one
    // that cannot be had; 1 done.
    [[nodiscard]] int UpdateLineRect(int32_t kind, const CTextPos& start, const CTextPos& end, int32_t line);
    // Whether a to-the-end highlight of the body painted the line; false before any did.
    bool IsLinePainted(int32_t line) const { return painted_ != nullptr && painted_->Test(line); }
    // The character index where the highlighted line starts, as its rectangle was computed; -1
    // when the line has no rectangle.
    int32_t GetLineStartOf(int32_t line) const;
    // The text moved by delta from a line on: the noted line starts of it and of the lines after
    // it follow.
    void ShiftLineStarts(int32_t fromLine, int32_t delta);
    // Whether a freshly computed rectangle of the line (items as highlighted now) equals the one
    // the view shows; false when the line has none or cannot be had.
    bool IsLineRectCurrent(int32_t line);
    // Scrolls the span's part of its first line into view (request: the view's scroll hint),
    // clear of the screen rectangle avoid when one is given: 1, or 0 when that line cannot be
    // had or is not shown.
    [[nodiscard]] int ScrollToSpan(const CTextPos& start, const CTextPos& end, int32_t request,
                                   const CALayoutRect* avoid = nullptr);
    // Forgets every rectangle, the painted lines and the item-count cache (the text changed); the
    // view keeps what it shows until the next computation.
    void Reset();
    // Forgets the item-count cache alone (lines outside the rectangles may have changed).
    void ForgetItemCounts();
    // The rectangles were handed to the view and not taken off since.
    bool IsHandedOver() const { return handed_; }
    // Takes the rectangles off the view.
    void Hide();
    // While held, new rectangles go to the view without a redraw; ReleaseHold redraws.
    void SetHold(bool hold) { hold_ = hold; }
    void ReleaseHold();

    // The number of items of a line (its last own item plus one) through the cache; a miss
    // counts and takes the slot after the last one filled, cyclically. -1 when the line cannot be
    // had.
    int32_t GetItemCount(int32_t line);
    // Lines counted on cache misses so far.
    int32_t GetCountedLines() const { return countedLines_; }

    const std::vector<CHighlightRect>& GetRectangles() const { return shown_; }
    int32_t GetKind() const { return kind_; }
    // Rectangles the last computation worked out anew (the others were kept).
    int32_t GetComputedCount() const { return computed_; }
    // The last to-the-end computation left lines that are not shown out.
    bool IsIncomplete() const { return incomplete_; }

private:
    struct Entry {
        int32_t line = 0;
        int32_t firstItem = 0;
        int32_t lastItem = 0;
        int32_t lineStart = -1;  // the line's first character index when computed
        CHighlightRect rect;
    };
    // The entries of BuildRects; false when a line of the span cannot be had.
    [[nodiscard]] bool ComputeEntries(int32_t kind, const CTextPos& start, const CTextPos& end);
    // The rectangle of a line from item i1 to item i2; false when the line cannot be had.
    bool LineRect(int32_t line, int32_t i1, int32_t i2, CHighlightRect& out);
    // The entry of a line with those items: the kept one, else a new one.
    bool TakeEntry(int32_t line, int32_t i1, int32_t i2, std::vector<Entry>& into);
    // The items of a line that a kind highlights between start and end (count: the line's).
    std::pair<int32_t, int32_t> ItemsOf(int32_t kind, const CTextPos& start, const CTextPos& end, int32_t line,
                                        int32_t count) const;
    // The entry of a line, or null.
    Entry* FindEntry(int32_t line);
    // Drops a line from the item-count cache.
    void ForgetItemCount(int32_t line);
    // The last line of the span the kind computes and whether it must stop at the shown papers.
    int32_t LastLineOf(int32_t kind, const CTextPos& end);
    void HandOver();

    CEditPublic& root_;
    CParaCursor& cursor_;
    std::vector<Entry> entries_;
    std::vector<CHighlightRect> shown_;
    int32_t kind_ = 0;
    bool hold_ = false;
    bool handed_ = false;
    bool incomplete_ = false;
    int32_t computed_ = 0;
    std::unique_ptr<CLineBitmap> painted_;  // made on the first to-the-end highlight of the body
    std::array<std::pair<int32_t, int32_t>, kCacheSize> cache_;
    size_t nextSlot_ = 0;
    int32_t countedLines_ = 0;
};

}  // namespace vlk
