#pragma once
// The services of a line table for the area layout, the page layout, drawing and editing:
// positioning the area context on a line, line and segment queries with their answers for
// lines not laid out, the draft-view positions, the line rectangles and the pitch conversions
// that take a line index. The table borrows the area context of its layout cursor
// (ContextBorrowed); every positioning that answers "positioned" is paired with ReleaseContext.
//
// A line index below the end mark (the table's last line) is a laid-out line; the end mark and
// every index after it stand for virtual lines below the text, whose geometry comes from the
// layout cursor and the area context. Files: line_context_positioning.cpp (positioning),
// line_queries.cpp (line, segment and draft queries), line_context_queries.cpp (answers read
// from the context and the line-index pitch conversions), line_rects.cpp (rectangles, gaps,
// keep-with-next), line_fill_items.cpp (filler items after a loaded line's text),
// line_grid_items.cpp (grid items in place of a line's text, after it and below the text).

#include <cstdint>
#include <vector>

#include "control/layout/line_area_services.h"
#include "control/layout/pitch_conversions.h"

namespace vlk {

class CALineTable;
class CALayoutLine;
class CALineItemArray;

class CALineServices {
public:
    // Draft-view advance per line beyond the laid-out ones: standard text height + this.
    static constexpr int32_t kDraftGap = 50;

    // Both borrowed; the cursor may be null (nothing beyond the laid-out lines can be answered).
    CALineServices(CALineTable& table, ILineLayoutCursor* cursor) : table_(table), cursor_(cursor) {}

    // ---- positioning the area context ----
    // The cursor stands on the box holding the line and the table borrows its context: 1, or 0
    // when the cursor cannot stand there.
    [[nodiscard]] int PositionContext(int32_t line, int32_t mode);
    // PositionContext, then the paragraph holding the line is loaded: 1; beyond the laid-out
    // lines the context's paragraph is reset: 0; -1 when the context cannot be positioned.
    [[nodiscard]] int PositionContextAtParagraph(int32_t line, int32_t mode);
    // PositionContextAtParagraph, then the line's start inside its field depth.
    [[nodiscard]] int PositionContextAtLine(int32_t line, int32_t mode);
    // When the context is borrowed already: 0, and it stays where it is; else PositionContext
    // (or PositionContextAtParagraph): 1, the caller releases; -1 when it cannot be positioned.
    [[nodiscard]] int PositionContextIfFree(int32_t line, int32_t mode);
    [[nodiscard]] int PositionParagraphIfFree(int32_t line, int32_t mode);
    void ReleaseContext();
    // Places a given context at a line: as PositionContextAtLine for a laid-out line; beyond
    // them its paragraph is reset.
    void SeekContextToLine(ILineAreaContext& context, int32_t line);
    // The borrowed context; null while none is borrowed.
    ILineAreaContext* Context() const;

    // ---- line and segment queries ----
    // The end mark's index (the first index that is no laid-out line); -1 for an empty table.
    int32_t EndMarkIndex() const;
    // A laid-out line (below the end mark), positions up to date; null otherwise.
    CALayoutLine* LaidOutLine(int32_t line) const;
    int32_t GetLineHeightOrDefault(int32_t line);
    int32_t GetLineSpaceBefore(int32_t line) const;
    int32_t GetLineSpaceAfter(int32_t line) const;
    int32_t GetLineAdvanceOrDefault(int32_t line);
    int32_t GetLineSpacingOrDefault(int32_t line);
    int32_t GetLineSpacingTermAt(int32_t line) const;
    int32_t GetBaselineMode(int32_t line) const;
    // SpacingMode with SpacingValue through value; 255 for a missing line.
    int32_t GetSpacingMode(int32_t line, int32_t& value) const;
    int32_t GetContextSetting2(int32_t line) const;
    int32_t GetContextSetting3(int32_t line) const;
    int IsZeroHeightLine(int32_t line) const;
    int IsDraftHiddenLine(int32_t line) const;
    int LineHasBreakOrKind7(int32_t line) const;
    int LineHasKind5(int32_t line) const;
    int32_t GetSegmentAlign(int32_t line, int32_t segment) const;
    // 0 for a skipped or missing segment; else x = TextLeft, 1 when the segment is centred or
    // aligned to its end.
    int GetSegmentTextLeft(int32_t line, int32_t segment, int32_t& x) const;
    // The last text segment's Right; 1 when it differs from its frame's right edge.
    int GetLineRightEdge(int32_t line, int32_t& x) const;
    // The first text segment's Left (or the last usable one's); 1 when it differs from FrameLeft.
    int GetLineLeftEdge(int32_t line, int32_t& x) const;
    // backward: the nearest line at or before the given one that starts at or before the
    // position, -1 none; forward: from the given line on, the last line before the first later
    // line that starts after the position (the end mark when none does).
    int32_t FindLineOfPosition(int32_t line, int32_t position, bool backward) const;
    // 1 when the line holds cells or one of its segments ends a paragraph.
    int EndsParagraph(int32_t line) const;
    int KeepsWithNext(int32_t line) const;
    // ObjectValue of an object line, else 0xFFFF.
    int32_t GetObjectLineValue(int32_t line) const;
    // 1 when the line starts inside a field, carries 0x400, 0x100 or 0x8, or the next line
    // starts inside a field; 0 for a missing line.
    int IsFieldBound(int32_t line) const;

    // ---- draft view ----
    int32_t GetLineDraftY(int32_t line);
    int32_t GetLineDraftAdvance(int32_t line);
    // The line whose draft band holds y, searched from start.
    int32_t FindLineAtDraftY(int32_t y, int32_t start);
    // Walks the laid-out lines that are not pending re-layout: each takes its draft-hidden flag
    // from its paragraph and sets the next line's DraftY. 0 when the context cannot be positioned.
    [[nodiscard]] int RecomputeDraftPositions();

    // ---- answers read from the area context ----
    int32_t GetLinePitch(int32_t line);
    int32_t GetContextClearance(int32_t line);
    int32_t GetContextTableFlag(int32_t line);
    // Nominal width of the code at a text position.
    int32_t GetCodeWidth(int32_t line, int32_t position);
    // The distance from x to the next tab stop of the line's paragraph, widened by the spread.
    int32_t GetTabWidthAt(int32_t line, int32_t x);
    // The scaled base character size at the line; the height.
    int32_t GetLineCharSize(int32_t line, int32_t& width, int32_t& height);
    // The same from the current character size at the line start.
    int32_t GetCharSizeAt(int32_t line, int32_t& width, int32_t& height);
    int32_t GetSpaceAboveLine(int32_t line);
    int32_t GetLineAdvanceAt(int32_t line);
    // The draft height of an empty line: standard text height + clearance.
    int32_t GetDraftLineHeight(int32_t line);
    // The context, positioned for the line, forgets its cached line values: 1, or 0 when it
    // cannot be positioned.
    [[nodiscard]] int ResetLineState(int32_t line);

    // ---- pitch conversions on a line ----
    // The grid of the line: its own when laid out, else the context's pitch and spread with the
    // current box's left edge. 0 when the context cannot be positioned.
    [[nodiscard]] int GridAtLine(int32_t line, PitchGrid& grid);
    int32_t HalfPitchToOffset(int32_t line, int32_t halfSteps);
    double OffsetToHalfPitch(int32_t line, int32_t offset);
    int32_t PitchCountToOffset(int32_t line, int32_t steps);
    int32_t OffsetToPitchCount(int32_t line, int32_t offset);
    int32_t GetDoublePitch(int32_t line);
    // 1 when GetDoublePitch of the line and of the next one agree.
    int SamePitchAsNext(int32_t line);

    // ---- building and display services ----
    // The distance from x to the next tab stop of the current context, widened by the spread of
    // the line being built (the spread amount is kept in SpreadAccumulator); 0 without a
    // borrowed context.
    int32_t TabWidth(int32_t x);
    // The page layout's entry to the re-layout: lays out from the line, up to {endLine,
    // endPosition} when both lie before the end, through the re-layout; the range's line and
    // position as the re-layout left them. 1 when it ended where asked (nothing left, or right
    // after the end position). From the end mark on, the virtual lines after the text are laid
    // out: the line reached, position -1, 1. 0 when the context cannot be positioned.
    [[nodiscard]] int LayoutFrom(int32_t line, int32_t endLine, int32_t endPosition, ILineRelayout& relayout,
                                 int32_t& lineOut, int32_t& positionOut);
    // 1 when the end mark line starts at a code other than the end of the text.
    int NextLineHasText() const;
    // Flags lines 0 and 1 for re-layout and inserts count lines, each pending, before the end
    // mark: 1, or 0 when they cannot be allocated (the table unchanged).
    [[nodiscard]] int AppendPendingLines(int32_t count);
    // Column filler items for the pitch steps from offset from to offset to (-1: the area's
    // width in characters), appended to the loaded items as far as they hold them: the number
    // of steps, negative when from lies beyond to.
    int32_t AddGridSpaces(int32_t line, int32_t from, int32_t to, CALineItemArray& items);
    // The mark of the break code that ends a table line, appended to the loaded items at the
    // right edge of the cursor's box, the paragraph's pitch word wide: 1, or 0 when nothing was
    // added (a row end, no break code, no box or context, or a full buffer).
    [[nodiscard]] int AddBreakMark(int32_t line, CALineItemArray& items);
    // Space fillers (code 32, position -1, one pitch wide) from the end of the loaded text (the
    // first usable segment's TextLeft when nothing is loaded; never before the segment's
    // TextLeft) on each pitch step of the line's spread grid, while a whole pitch still fits
    // before the segment's TextRight and the buffer holds them: the number added.
    int32_t AddTrailingSpaces(int32_t line, int32_t segment, CALineItemArray& items);
    // The end item of the cell that segment shows, appended to the loaded items: code 32 at the
    // end of the cell's part (TextStart + ShiftedLength). Where the cell's text ends in the line
    // (segment flag 0x200) it is half a pitch word wide and flagged kCellEndInLine, else it has
    // no width and is flagged kCellEndGoesOn; it stands at the segment's TextLeft when empty, else
    // right after the last loaded item. A cell part without text that was not placed yet puts
    // its text edges at its alignment first (1 the middle, 2 the right) and becomes placed; the
    // last loaded item is flagged kCellTextGoesOn when the cell's text goes on past the part.
    // 1, or 0 when nothing was added (no cell segment, no context, or a full buffer).
    [[nodiscard]] int AddCellEndMark(int32_t line, int32_t segment, CALineItemArray& items, bool empty);
    // Grid items in place of a line's text: one filler item per half-character cell of the
    // line's grid (twice the context's characters per line, as many as the buffer holds), each
    // half a pitch wide at its spread place. In a table row every cell whose row column has a
    // cell kind among its flag words is flagged kCellColumn. The number made; 0 when the
    // context cannot be positioned.
    int32_t FillGridItems(int32_t line, CALineItemArray& items);
    // Fills every text segment of a line without cells from the end of its text to its Right
    // with filler items one pitch wide on the grid (the first starting where the text ends), as
    // far as the buffer holds them: the item count afterwards.
    int32_t FillGridAfter(int32_t line, CALineItemArray& items);
    // The items of a line below the text: the free stretches of its band get filler items one
    // pitch wide on the grid, the occupied ones obstacle records; when no filler fits, one
    // filler spans the last free stretch (the first stretch when none is free). The number of
    // items; 0 when the band has no stretch or the context cannot be positioned.
    int32_t FillVirtualLine(int32_t line, CALineItemArray& items);
    // The layout cursor's current area context, which a borrowed context is renewed to; null
    // without a cursor or a current context.
    ILineAreaContext* RefreshAreaContext();

    // 1 when the line starts with an object item, with its sub-kind and value.
    int GetObjectLineInfo(int32_t line, int32_t& subKind, int32_t& value);
    // 1 when the line starting after the position is an object line of sub-kind 16 with value 0,
    // or of sub-kind 81.
    int ObjectLineStopsLayout(int32_t position);

    // ---- rectangles ----
    // The rectangle of rect.Line, laid out or virtual; the draft height. 0 with rect untouched
    // when it cannot be answered.
    int32_t GetLineRect(CALineRect& rect);
    // Estimates the rectangle of a line not laid out yet, band by band from the end mark or from
    // the cursor's line: 1, or 0.
    [[nodiscard]] int EstimateLineRect(CALineRect& rect);
    // The rectangles of the virtual lines of the cursor's current box, from the end mark (or the
    // box's first line when later) to the box's last line: the number appended to out.
    int32_t GetVirtualLineRects(std::vector<CALineRect>& out);
    // 1 when the line stands lower than the line above leaves off.
    int HasGapAbove(int32_t line);
    // The first line of the keep-with-next chain that ends at the line; a chain that starts
    // after its box's first line moves to the next box.
    int32_t KeepWithNextStart(int32_t line);
    // The first line of the run of object lines before the line that stays with it (objects of
    // sub-kinds 0, 1, 16, 80 and 81); the layout restarts there. The given line when there is none.
    int32_t ObjectRunStart(int32_t line);

private:
    friend class ScopedLineContext;
    // The rectangle of rect.Line: 1, or 0 with rect untouched.
    [[nodiscard]] int LineRectOf(CALineRect& rect);
    // The start of the paragraph that holds a laid-out line.
    int32_t ParagraphStartOf(int32_t line) const;
    CALineTable& table_;
    ILineLayoutCursor* cursor_;
    ILineAreaContext* context_ = nullptr;
};

// Positions the table's context for one query unless it is borrowed already, and releases it
// when it positioned it; Always and AlwaysAtLine: positioned (at the line start) even when
// borrowed, the borrow kept as it was.
class ScopedLineContext {
public:
    enum class How { IfFree, ParagraphIfFree, Always, AlwaysAtLine };
    ScopedLineContext(CALineServices& services, int32_t line, How how);
    ~ScopedLineContext();
    ScopedLineContext(const ScopedLineContext&) = delete;
    ScopedLineContext& operator=(const ScopedLineContext&) = delete;
    // The positioned context; null when it could not be positioned.
    ILineAreaContext* Get() const { return context_; }

private:
    CALineServices& services_;
    ILineAreaContext* context_ = nullptr;
    bool release_ = false;
};

}  // namespace vlk
