#pragma once
// The line cursor: the engine's working handle on one text. It selects a text (by text id, or
// by layout key and page), stands on one display line of it and answers the questions about
// that line's items and elements through its own line table. Helpers make cursors freely on
// the stack, seek them, ask and drop them; the caret embeds one. In the names, Para is a line,
// Line an item of a line and Group a paragraph.
//
// Seeks answer -1 or 0 and set the error code; queries answer -1, 0 or null. The code stays
// until it is cleared or overwritten; successful operations do not clear it.

#include <cstdint>

#include "control/areas/text_area_context.h"
#include "control/editing/para_table.h"
#include "control/editing/text_access.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"
#include "control/layout/pages/object_area_context.h"

namespace vlk {

class CAAreaLayout;
class CEditLayoutState;

class CParaCursor {
public:
    // Error codes of the cursor's navigation (the edit operations add their own).
    static constexpr int32_t kErrorNoBox = 2;        // the key names no box or the text cannot be entered
    static constexpr int32_t kErrorNoParaStart = 4;  // the paragraph's first line has no start
    static constexpr int32_t kErrorNoPara = 5;       // no line left to seek, or the line has no key

    // Selects the body text; no current line, error 0.
    explicit CParaCursor(CEditLayoutState& state);
    virtual ~CParaCursor();
    CParaCursor(const CParaCursor&) = delete;
    CParaCursor& operator=(const CParaCursor&) = delete;

    // Cursors alive in the process.
    static int32_t LiveCount();

    CEditLayoutState& GetState() const { return state_; }
    CParaTable& GetTable() { return table_; }
    CTextAccess& GetTextAccess() { return access_; }
    CAAreaLayout* GetAreaLayout() const { return area_; }
    CTextAccessor* GetTextAccessor() const { return accessor_.get(); }
    // The current line; -1 none.
    int32_t GetCurrentPara() const { return current_; }
    // The highest line that the insertion bookkeeping touched; -1 none.
    int32_t GetHighestTouchedPara() const { return highestTouched_; }
    void SetHighestTouchedPara(int32_t n) { highestTouched_ = n; }

    // ---- errors ----
    virtual int32_t GetError() const { return error_; }
    virtual void SetError(int32_t code) { error_ = code; }
    virtual void ClearError() { error_ = 0; }

    // ---- selecting a text ----
    // The text's area layout and a new accessor: both there, they are set and 1; else 0 with
    // the text and current line unchanged.
    [[nodiscard]] int SelectText(uint16_t textId);
    // Holds the area layout and the accessor (the old accessor released when it differs) and
    // passes them to the table.
    void SetText(CAAreaLayout* area, TextAccessorPtr accessor);
    // The text of the box with the key on the page (the current accessor kept when it reads the
    // same text), the anchor bound there, current line = the box's first line: 1. Error 2 and 0
    // for a key of kind 0 or a box without text; nothing changes then.
    [[nodiscard]] int SeekLayoutKey(const CALayoutKey& key, int32_t page);
    // A new area context for the box; null when the box or the context cannot be had.
    AreaContextPtr MakeBoxContext(const CALayoutKey& key, int32_t page);
    // MakeBoxContext and SeekLayoutKey, the context placed at the start of line n and then, when
    // position is not -1, at the position; null when any step fails.
    AreaContextPtr MakeParaContext(const CALayoutKey& key, int32_t page, int32_t n, int32_t position);

    // ---- moving ----
    // Steps back over skipped lines from n: the line sought, or -1 (n negative, or error 5 when
    // none is left).
    virtual int32_t SeekPara(int32_t n);
    // SeekPara of the line that holds the index, searched from the current line.
    virtual int32_t SeekCharIndex(int32_t index);
    // SeekPara of the line at a page-axis offset: the draft search from the current line in the
    // draft view, else the shown line of the current box whose span holds it.
    virtual int32_t SeekAtOffset(int32_t showAll, int32_t offset);
    // The table's IsPastEnd of the current line.
    int IsPastEnd(int32_t& isLast);

    // ---- the current line (or line n) ----
    int32_t GetParaStart();
    int32_t GetParaLength();
    int IsKeisenPara();
    // The item-line mark of the line; 0xFFFF for a line of text.
    int32_t GetParaTextId();
    CAAreaLayout* GetAreaLayoutOf(int32_t n);
    int32_t GetGroupFirstPara();
    int32_t GetGroupLastPara();
    // The key of the box holding line n; Kind 0 when none.
    CALayoutKey GetParaLayoutKey(int32_t n);
    int32_t GetParaPage(int32_t n);
    // 1 with the key and page of line n; error 5 and 0 when it has no key.
    [[nodiscard]] int GetParaKeyOf(int32_t n, CALayoutKey& key, int32_t& page);
    // The last line of the current line's box; -1 when none.
    int32_t GetBlockLastPara();
    static int SameLayoutKey(const CALayoutKey* a, const CALayoutKey* b) { return CTextAccess::SameLayoutKey(a, b); }

    // ---- items of the current line (i item index) ----
    // The item that holds a character index; with nearest, one past the last when none does;
    // with validOnly, items without a position do not count. -1 when the index lies outside
    // the line.
    int32_t FindLine(int32_t index, bool nearest, bool validOnly);
    int32_t GetLastLine(bool withContinued);
    // The index of the last item (count - 1), 0 for a line without items; not the count.
    int32_t GetLastLineIndex();
    int32_t GetLineItemCount(int32_t i);
    int LineHasItems(int32_t i);
    int32_t GetPosInLine(int32_t i, int32_t element, bool withContinued);
    int IsLineContinued(int32_t i);
    int IsLineExcluded(int32_t i);
    int IsLineFlagged400(int32_t i);
    // The item has a position.
    int IsLineValid(int32_t i);
    // The line exists, 0 <= i <= the last item counting a continued one (which must have
    // elements); unless any: also i <= the last own item, not excluded, not continued.
    int IsLineUsable(int32_t i, bool any);
    // In item mode: the item has a position, is neither continued nor excluded, has no elements
    // and starts with a control code other than tab and the break codes.
    int IsItemOnlyLine(int32_t i);
    // The first element of the item that is a caret stop, or the count; atEnd = 1 when that is
    // the count or the item has no elements.
    int32_t FirstStopElement(int32_t i, int32_t& atEnd);
    // The origin of item min(max(i, 0), last + 1) in the view shown.
    int GetLineOrigin(int32_t i, CALayoutPoint& out, bool relayout);
    int GetLineOriginAt(int32_t i, CALayoutPoint& out);
    // which -1: the line's span offset; 0 and 1: its upper and lower edge on the page axis.
    int32_t GetParaLayoutValue(int32_t n, int32_t which);
    // In half-cell mode: the origin of half cell 2 * i + 1 + half, y the line's edge lineHalf.
    int GetHalfLineOrigin(int32_t i, int32_t half, int32_t lineHalf, CALayoutPoint& out);

    // ---- Text-edit primitives ----
    // ---- end of text-edit primitives ----

    // ---- Relayout notices ----
    // ---- end of relayout notices ----

    // ---- Caret stops, columns and line queries ----
    // Caret stops of the current line (a item, b element; b = the element count is the item's
    // end). Items that are continued or hold only an in-text item are skipped items.
    int IsCaretStop(int32_t a, int32_t b);
    // b < 0: n. Else from item n down the first item whose element b is a stop; -1 when none.
    int32_t PrevCaretStopLine(int32_t n, int32_t b);
    // n < 0: n; n + 1 past the last item: the last item. Else the item before the first item
    // after n whose element b is a stop; last + 1 when none is.
    int32_t NextCaretStopLine(int32_t n, int32_t b);
    // n when element b of item n is a stop, else NextCaretStopLine + 1.
    int32_t CaretStopLineFrom(int32_t n, int32_t b);
    // Skipped items among a..b.
    int32_t CountSkippedLines(int32_t a, int32_t b);
    // Item mode only: the unit that ends item a is the text's end mark.
    int IsTextEndLine(int32_t a);
    // Item a ends at a caret stop: it has a position and is no inner part of a field laid out
    // as one unit.
    int TestLineEnd(int32_t a);

    // Items and columns.
    // The position count items on from the item that holds index (skipped items not counted),
    // walking on to the next lines: mode 0 the item's start, 1 its first stop element (its start
    // when none), other modes -1; past the text's last line the end of that line. item and line
    // receive where it landed; the current line is kept.
    int32_t MoveLines(int32_t index, int32_t count, int32_t mode, int32_t& item, int32_t& line);
    // Column conversion over the items of a line: mode 1 column to item, mode 2 item to column.
    // -1 for a negative value or line, or a line that cannot be read; 0 for the value 0; else
    // 1 with the converted value. A zero tab width or pitch counts a tab as one column.
    int32_t ConvertColumn(int32_t& value, int32_t line, int32_t mode);
    int32_t ConvertColumnKeepMode(int32_t& value, int32_t line, int32_t mode);
    int32_t ElementToColumn(int32_t& value, int32_t line) { return ConvertColumnKeepMode(value, line, 2); }
    int32_t ColumnToElement(int32_t& value, int32_t line) { return ConvertColumnKeepMode(value, line, 1); }
    // The item at half the line's thickness along the line; the last item when none.
    int32_t GetSpanMidLine();
    // Half cells in half-cell mode: the last item index split into pairs (i / 2, i % 2).
    void GetHalfLineCount(int32_t& pairs, int32_t& half);
    // GetLineOrigin in item mode.
    int GetTextLineOrigin(int32_t item, CALayoutPoint& out);
    CParaItemSize GetLineSize(int32_t item) { return table_.GetLineSize(item, current_); }
    // Width and thickness of the item; 176 and 352 when it does not exist.
    CParaItemSize GetRowSize(int32_t item);
    // The item's width; 0 when there is no item.
    int32_t GetRowWord0(int32_t item);
    int IsLineUsableAny(int32_t item) { return IsLineUsable(item, true); }
    // The table's IsSkipped of the line that holds the index.
    int IsParaSkippedAt(int32_t index);
    CALineItemArray* GetParaLineLayout(int32_t p) { return table_.GetLineLayout(p, false); }
    // The draft-view line at an offset, searched from line 0.
    int32_t FindParaAtDraftOffset(int32_t offset);
    CAAreaLayout* GetParaAreaLayout() { return area_; }

    // Pages and boxes.
    int32_t FirstParaOfPage(int32_t page) { return access_.GetPageFirstPara(page); }
    int32_t LastParaOfPage(int32_t page);
    int32_t GetCurParaPage() { return GetParaPage(current_); }
    int32_t FirstParaOfCurPage() { return FirstParaOfPage(GetCurParaPage()); }
    int32_t LastParaOfCurPage() { return LastParaOfPage(GetCurParaPage()); }
    // min(last line of the page, first line of the page + a); -1 when the page has none.
    int32_t PageRelativeToAbsolute(int32_t a, int32_t page);
    int32_t GetPaperOfPage(int32_t page) { return access_.GetPaperOfPage(page); }
    // The rectangle given in the current line's box coordinates, in page coordinates; unchanged
    // (0) when the line has no key.
    int GetBoxRect(CALayoutRect& rect);
    // Redraws what the view shows: the whole draft view, or in the page view every page of the
    // papers the pane shows. Nothing without an edit root object or a view.
    void RedrawShownPages();
    // The first line of the run of ruled-line table rows that holds the current line; 0 when the
    // run reaches line 0.
    int32_t FirstParaOfKeisenRun();

    // Geometry of the current line for the caret and the mouse.
    // Makes the text of the box at a point of a paper current (its first line): 1; error 2 and
    // 0 when no text box lies there.
    [[nodiscard]] int SeekPoint(int32_t paper, int32_t x, int32_t y);
    // The half-pitch offset v of line p at offset b less 1, split into v / 2 and v % 2.
    void GetHalfUnitPos(int32_t p, int32_t b, int32_t& pairs, int32_t& half);
    CALayoutKey GetCurParaLayoutKey() { return GetParaLayoutKey(current_); }
    // The line's extent on the page axis, and its offset there.
    int32_t GetParaThickness();
    int32_t GetParaSpanValue();
    // The smaller of the last item index and the item at x (LineAtCoordinate); the last item
    // index when no item is found.
    int32_t ClampLine(int32_t x, int32_t mode);
    // 1 when the point (box-local, x along the line) lies before the line's text start or after
    // its text end; 1 when there is no current line.
    int IsOutsideText(const CALayoutPoint& point);
    // 1 when an item of the line holds the coordinate along the line (with its leading extent);
    // outside the draft view the line needs a key, and the last line of its box must reach
    // limit on the page axis.
    int IsPointOnLine(int32_t line, int32_t coordinate, int32_t limit);
    // The kind word of an item (its code); 0 when none.
    int32_t GetLineKind(int32_t item);
    // The end of the item's extent (start + width + trailing); 0 when none.
    int32_t GetLineExtentEnd(int32_t item);
    // ---- end of caret stops, columns and line queries ----

protected:
    // The item mode forced for one query and restored after it.
    class ScopedItemMode {
    public:
        ScopedItemMode(CEditLayoutState& state, int32_t mode);
        ~ScopedItemMode();
        ScopedItemMode(const ScopedItemMode&) = delete;
        ScopedItemMode& operator=(const ScopedItemMode&) = delete;

    private:
        CEditLayoutState& state_;
        int32_t saved_;
    };

    CEditLayoutState& state_;
    CTextAccess access_;
    CParaTable table_;
    CAAreaLayout* area_ = nullptr;
    TextAccessorPtr accessor_;
    int32_t highestTouched_ = -1;
    int32_t current_ = -1;
    int32_t error_ = 0;
};

}  // namespace vlk
