#pragma once
// The line table: the engine's view of the display lines of one text as the page layout laid
// them out. It holds no copy of the text: the text's area layout keeps the lines and, on
// request, the items of one line. The table finds the line of a character index, answers the
// bounds and flags of lines, loads a line's items under the control's draw lock and answers
// questions about items and their elements (caret stops), and finds the paragraph of a line.
// In the names, Para is a line, Line an item of a line and Group a paragraph.
//
// Every line, item and element index a caller gives is checked against what the layout has:
// a missing line or item answers -1, 0 or null.

#include <cstdint>
#include <vector>

#include "control/editing/line_query_state.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CAAreaLayout;
class CALayoutLine;
class CALineItemArray;
class CEditLayoutState;
class CTextAccess;
class CTextAccessor;
struct CALineItem;

// Width and thickness of an item.
struct CParaItemSize {
    int32_t Width = 0;
    int32_t Thickness = 0;
};

class CParaTable {
public:
    // Line flags the engine reads.
    static constexpr uint32_t kNotInPageView = 0x8;        // bit 3
    static constexpr uint32_t kHiddenPara = 0x10;          // bit 4
    static constexpr uint32_t kNotInDraftView = 0x2000000;  // bit 25
    static constexpr uint32_t kRelayoutPending = 0x4000000;  // bit 26
    // Item flags the engine reads.
    static constexpr uint32_t kItemContinued = 0x80000000u;
    static constexpr uint32_t kItemExcluded = 0x40000000u;
    static constexpr uint32_t kItemFlag400 = 0x400u;
    static constexpr uint32_t kItemBreakNotShown = 0x2000u;  // a break before a hidden line
    // The item-line mark of a line of text.
    static constexpr int32_t kTextLineMark = 0xFFFF;
    // The draw-lock entry value that enters the lock's critical section.
    static constexpr int32_t kDrawLockValue = 1;

    // Bound to the body text until SetText; the state and the text access are borrowed.
    CParaTable(CEditLayoutState& state, CTextAccess& access);
    virtual ~CParaTable();
    CParaTable(const CParaTable&) = delete;
    CParaTable& operator=(const CParaTable&) = delete;

    // The text the table reads (borrowed; set together).
    void SetText(CAAreaLayout* area, CTextAccessor* accessor);
    CAAreaLayout* GetAreaLayout() const { return area_; }
    CTextAccessor* GetTextAccessor() const { return accessor_; }

    // ---- lines ----
    // Lays the line out (with its box) when it lies beyond the laid-out part or is flagged for
    // re-layout; 1 when it then exists.
    int EnsurePara(int32_t n);
    // The layout line when EnsurePara holds, else null.
    CALayoutLine* GetParaLine(int32_t n);
    // The last line laid out so far (the end mark excluded); -1 without a text. A relayout may
    // leave the pages after an edit to be laid out as they are reached: the text then goes on
    // past this line.
    int32_t GetLastParaIndex() const;
    // The text's last line (the end mark excluded), the lines past the laid-out part laid out
    // first; -1 without a text.
    int32_t GetTextLastPara();
    // Line n is the text's last line: it exists and no line follows it once laid out.
    bool IsTextLastPara(int32_t n);
    // n when line n exists (laid out as far as n), else the text's last line; a negative n stays.
    int32_t ClampToText(int32_t n);
    // min(last line, laid-out part), at least 0.
    int32_t GetKnownLastPara() const;
    // While deferred (CDeferredParaLayout), a laid-out line flagged for re-layout is taken as it
    // stands: its start still follows the edits, and a gesture that writes many rows lays each
    // paper out once at its end instead of once a row.
    bool IsRelayoutDeferred() const { return deferDepth_ > 0; }
    // Lays out again the flagged lines from first through last (each paper once); nothing while
    // deferred.
    void LayOutFlaggedLines(int32_t first, int32_t last);
    // Start / end character index; -1 when the line does not exist.
    int32_t GetParaStart(int32_t n);
    int32_t GetParaEnd(int32_t n);
    // end - start; the last line one less (the text's end mark); 0 when it does not exist.
    int32_t GetParaLength(int32_t n);
    // 1 when the line does not exist; isLast = 1 when n is the last line.
    int IsPastEnd(int32_t n, int32_t& isLast);
    // Outside the body: the line has no box. In the body: only with the page end in the page
    // view, and then when the line is past the end.
    int IsSkipped(int32_t n);
    // n >= 0 and shown: page view bits 3 and 4 clear; draft view (bit 4 clear or hidden lines
    // shown) and bit 25 clear.
    int IsShown(int32_t n, bool draft);
    int TestParaBit3(int32_t n);
    int TestParaBit4(int32_t n);
    // 0 outside the draft view.
    int TestParaBit25(int32_t n);
    // The line is a row of a ruled-line table.
    int IsKeisenPara(int32_t n);
    // The item-line mark: 0xFFFF for a line of text (or no line), else the kind of the item
    // the line holds instead of text.
    int32_t GetParaAreaId(int32_t n);
    // EnsurePara, then the area layout.
    CAAreaLayout* GetAreaLayoutOf(int32_t n);
    // The lower (upper) bound that the area layout gives line n for the caret's column: 1 with
    // it, 0 when the line has none.
    int GetLowerBound(int32_t n, int32_t& out) const;
    int GetUpperBound(int32_t n, int32_t& out) const;
    // The line that holds a character index (the last line for an index past the text),
    // searched near the hint; for an index at a start shared by empty lines, the first of them.
    // -1 for a negative index or a text without lines.
    int32_t FindPara(int32_t index, int32_t hint);
    // First and last line of the paragraph that holds line n; n itself when it does not exist.
    int32_t GetGroupFirstPara(int32_t n);
    int32_t GetGroupLastPara(int32_t n);

    // ---- items and elements (i item, n line) ----
    // The draw-lock bracket; nested brackets enter the lock once.
    void Lock();
    void Unlock();
    int32_t GetLockDepth() const { return lockDepth_; }
    // The loaded items of line n, or null: in the half-cell mode the half cells of its grid.
    CALineItemArray* GetLineLayout(int32_t n, bool relayout);
    // The loaded items of line n's text whatever the caret's mode, or null.
    CALineItemArray* GetTextLineLayout(int32_t n);
    // The item when 0 <= i < the item count, else null.
    const CALineItem* GetRow(int32_t i, int32_t n, bool relayout);
    // The item count - 1, 0 for a line without items or no line.
    int32_t GetLastLineIndex(int32_t n, bool relayout);
    // The last own item, plus a continued one with its own text when withContinued; -1 none.
    int32_t GetLastLine(int32_t n, bool withContinued, bool relayout);
    // The element count of the item; 0 when the line or item is missing.
    int32_t GetLineItemCount(int32_t i, int32_t n);
    // The character index after the item's last element (before a ruby that follows, the
    // start of the ruby's field); -1 when it has no text of its own or is missing.
    int32_t GetItemEnd(int32_t i, int32_t n);
    int IsLineContinued(int32_t n, int32_t i);
    int IsLineExcluded(int32_t n, int32_t i);
    int IsLineFlagged400(int32_t i, int32_t n);
    // 1 when item i of line n is a break before a hidden line.
    int IsBreakNotShown(int32_t i, int32_t n);
    // The character index of an element of an item (element -1 or the count: its end; 0 its
    // start, PosBeforeItem); an item beyond the last answers the next line's start with withContinued, else
    // -1; -1 for a negative item or line, or an element outside the item.
    int32_t GetPosInLine(int32_t i, int32_t element, int32_t n, bool withContinued, bool relayout);
    // (width, thickness) of the item, the last standing in for a missing one; (0, 0) none.
    CParaItemSize GetLineSize(int32_t i, int32_t n);
    // The origin of item min(i, last): 1 and the point, or past the last item for an index
    // beyond it; 0 when the line has no item.
    int GetLineOrigin(int32_t i, int32_t n, CALayoutPoint& out, bool draft);
    int GetLineOriginEx(int32_t i, int32_t n, CALayoutPoint& out, bool draft, bool relayout);
    // The origins of items 0 to the item count of line n, each as GetLineOrigin answers it (the
    // last one past the last item), from one load of the line; false (out empty) when the line
    // has no item.
    bool GetLineOrigins(int32_t n, bool draft, std::vector<CALayoutPoint>& out);

    // ---- where lines stand ----
    // The span record of the line (span cache first): 1, else 0.
    int GetSpanRecord(int32_t n, CParaSpanRecord& out);
    // Offset on the page axis (draft or page view); the offset along the line direction.
    int32_t GetSpanOffset(int32_t n, bool draft);
    int32_t GetSpanCross(int32_t n);
    // The extent of the line on the page axis.
    int32_t GetParaExtent(int32_t n, bool draft);
    // The shown line in [first, last] whose span holds a page-axis offset.
    int32_t FindParaAt(int32_t offset, int32_t first, int32_t last, bool draft, bool showAll);
    // The draft-view search for the line at an offset, starting near line from.
    int32_t FindParaAtDraft(int32_t offset, int32_t from, bool showAll);

private:
    // The body text is laid out to its end: no line beyond its last one can appear.
    bool IsTextComplete() const;
    // The layout line when it exists, without laying anything out.
    CALayoutLine* ExistingLine(int32_t n) const;
    // Loads line n's items for editing: the half cells of its grid, or its text in the view's
    // kind (a table row's text with the caret's stops in its cells).
    CALineItemArray* LoadLineItems(int32_t n, bool halfCellGrid);
    // The item of the loaded line n (loaded here), or null.
    const CALineItem* ItemOf(int32_t i, int32_t n);
    // The origin of item min(i, last) of the loaded items of line n, past the last item for an
    // index beyond it; false when the item cannot be had.
    bool ItemOrigin(CALineItemArray& items, int32_t i, int32_t n, bool draft, CALayoutPoint& out);
    // The item count of the loaded line n; 0 without items.
    int32_t ItemCountOf(int32_t n, bool relayout);
    // 1 when the item carries the flag.
    int ItemHasFlag(int32_t i, int32_t n, uint32_t flag);
    // The character index before the item: its own, or before a ruby's base the start of the
    // ruby's field, so that the caret there stands outside the field.
    int32_t PosBeforeItem(const CALineItem& item);
    // IsShown with hidden lines shown or not.
    int IsShownWith(int32_t n, bool draft, bool showHidden);
    // Whether the line's span on the page axis holds the offset.
    bool SpanHolds(int32_t n, int32_t offset, bool draft);
    // For an index at the line's start: the first of the lines before it that share that start
    // (empty lines); the line itself for an index inside its text.
    int32_t FirstOfSameStart(int32_t n, int32_t index);
    int32_t LinearFind(int32_t index, int32_t from);
    int32_t BinaryFind(int32_t index, int32_t low, int32_t high);

    friend class CDeferredParaLayout;

    int32_t lockDepth_ = 0;
    int32_t deferDepth_ = 0;
    CEditLayoutState& state_;
    CTextAccess& access_;
    CAAreaLayout* area_ = nullptr;
    CTextAccessor* accessor_ = nullptr;
};

// Holds a table's draw lock for one scope.
class CParaTableLock {
public:
    explicit CParaTableLock(CParaTable& table) : table_(table) { table_.Lock(); }
    ~CParaTableLock() { table_.Unlock(); }
    CParaTableLock(const CParaTableLock&) = delete;
    CParaTableLock& operator=(const CParaTableLock&) = delete;

private:
    CParaTable& table_;
};

// Defers the re-layout of a table's flagged lines for one scope (scopes nest).
class CDeferredParaLayout {
public:
    explicit CDeferredParaLayout(CParaTable& table) : table_(table) { ++table_.deferDepth_; }
    ~CDeferredParaLayout() { --table_.deferDepth_; }
    CDeferredParaLayout(const CDeferredParaLayout&) = delete;
    CDeferredParaLayout& operator=(const CDeferredParaLayout&) = delete;

private:
    CParaTable& table_;
};

}  // namespace vlk
