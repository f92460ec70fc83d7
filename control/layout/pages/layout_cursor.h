#pragma once
// The layout cursor of one area's line table: it stands on the box that receives the lines
// being built, gives the room of that box (its flow rectangle, in line coordinates), the page,
// paper and style it lies on and the line length, tests whether a line fits, and when a box is
// full moves on to the next column or ends the page, setting the next page or paper up on its
// way. The line services reach it through ILineLayoutCursor; the line flow of line_flow_run.h
// drives it line by line.
//
// Line coordinates: in horizontal writing a rectangle as it stands; in vertical writing
// {left, top, right, bottom} becomes {top, W - right, bottom, W - left}, W the paper width:
// lines run top to bottom and follow each other from right to left.
//
// A footnote reference in a built line has its footnote placed (PlaceFootnoteReference): the
// page root becomes shorter by the page's footnote block, and the body column's room with it.
// Frames the text flows around cut the bands of the lines they cross into free and occupied
// stretches (GetLineStretches); the shape of a frame box narrows the bands of its own lines.
// Ruled-line boxes are not placed by this cursor: a body column takes the full room of its page
// root (but for a section's columns laid out again to balance them), and a full column passes
// its lines to the next column of its page. A page break in a
// body column ends the page; in other boxes the text goes on after it. Object lines start, leave
// and end column sections (a run of columns inside a page, column_section*.cpp) and break pages
// and papers (page_break_objects.cpp).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "control/layout/line_area_services.h"
#include "control/layout/line_records.h"
#include "control/layout/pages/layout_keys.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;
class CALineBuildingKit;
class CALayoutLine;
class CTextAreaContext;

class CALayoutCursor final : public ILineLayoutCursor {
public:
    // The cursor of the area's line table; both outlive it.
    CALayoutCursor(CALayoutManager& manager, CAAreaLayout& area);
    ~CALayoutCursor() override;
    CALayoutCursor(const CALayoutCursor&) = delete;
    CALayoutCursor& operator=(const CALayoutCursor&) = delete;

    CAAreaLayout& Area() const { return area_; }

    // Stands on the box that holds line n of the area: with keep 1 the current box while it
    // holds the line. 1, or 0 when no box holds it or its area context cannot be had.
    [[nodiscard]] int MoveToLine(CAAreaLayout& area, int32_t n, int32_t keep);
    // Stands on the box (on the page) to build its lines, whatever other box holds them: 1, or
    // 0 when its area context cannot be had.
    [[nodiscard]] int StandOnBox(CALayoutObject& box, int32_t page);
    // While a key is set, every box the cursor stands on shows the text of that key (the page
    // display of a header or footer area) in place of its own; nullopt goes back to the boxes'.
    void SetTextKey(const std::optional<CAAreaKey>& key) { textKey_ = key; }
    // A footnote reference of line `line` at the text position: places the footnote. 1 the
    // flow goes on; 0 the line moves to the next page (the box is ended before it).
    int PlaceFootnoteReference(int32_t id, int32_t line, int32_t position);
    // {0, 0, width, height} of the flow rectangle.
    CALayoutRect GetFlowSize() const;
    // The flow rectangle in line coordinates.
    const CALayoutRect& FlowRect() const { return flowRect_; }
    // Whether the current box is the last column of its page: a line that does not fit ends
    // the page.
    bool InLastColumn() const;
    // The length the current box gives its lines (the width of its flow rectangle in line
    // coordinates).
    int32_t LineLength() const { return std::max(flowRect_.Width(), 0); }
    int IsBodyOrFootnoteBox() const;
    int IsHeaderFooterBox() const;
    // The page as headers and footers number it (pages after breaks not counted) for their
    // boxes, else the page.
    int32_t GetDisplayPage() const;
    int32_t GetBoxFirstLine() const;
    int32_t GetBoxLastLine() const;
    int IsKeepingPageFlags() const;
    // The line's rectangle (line coordinates) against the bottom of the flow rectangle: 1 it
    // fits; -1 its bottom passes the bottom, -2 it starts at or below it; both end the box.
    [[nodiscard]] int CheckLineFits(const CALayoutRect& rect);
    // Ends the current box before the cursor's line and moves on: to the next column of the
    // page, or past the page (the next page or paper is set up). A box whose first line is the
    // cursor's line keeps it (no box stays empty).
    void BoxFull(int32_t mode);
    // Line n ends with a page break: a body column and its page end after it, the columns
    // after it staying empty, and the next page is set up. False, with nothing changed, for
    // other boxes.
    bool BreakPage(int32_t n);
    // The text ends in line n: the current box and its page end there.
    void EndOfText(int32_t n);
    // The current box takes the lines up to n while it is the box being filled.
    void ExtendBoxTo(int32_t n);
    // Whether the last BoxFull ended a page (the next line belongs to a later page).
    bool PageEnded() const { return pageEnded_; }
    void ClearPageEnded() { pageEnded_ = false; }
    // The line whose anchored frames are being placed.
    void SetPlacingLine(int32_t n) { placingLine_ = n; }
    int32_t PlacingLine() const { return placingLine_; }
    // Places a type-1 frame anchored in the placing line, at the anchor offset: 1 placed; 0
    // when it did not fit, and the current box is ended before the placing line; 0 with the box
    // kept when the frame has no box or could not be placed otherwise.
    int PlaceAnchoredFrame(int32_t frame, int32_t anchorOffset, int32_t position);
    // ---- column sections (column_section*.cpp) ----
    // An object line a starting n + 1 text columns (n held to 0-9) at block position b of the
    // current box; ResetColumns goes back to one column; EndColumns ends the section at a line
    // ended by break code 11. 1 the flow goes on; 0 the manager's restart fields or the box
    // state say where it begins again.
    int StartColumns(int32_t n, int32_t a, int32_t b);
    int ResetColumns(int32_t a, int32_t b);
    int EndColumns(int32_t a);
    // A section of n + 1 columns and n separators after the current box in its parent, from
    // block position b, the first column holding line a.
    int BuildColumns(int32_t n, int32_t a, int32_t b);
    // The columns after the current one up to the section's count, all from its block start.
    int AddMissingColumns();
    // ---- breaks of object lines (page_break_objects.cpp) ----
    // A page break with a page-layout style s (0 none) at line b; a break with a value v at
    // line a; a paper break at line a. 1 the flow goes on; 0 it begins again on a new page.
    int PageBreak(int32_t s, int32_t b);
    int ValueBreak(int32_t a, int32_t v);
    int PaperBreak(int32_t a);
    int32_t SectionEndLine() const { return sectionEndLine_; }
    // Line n starting at text position `start` and built up to `next`, at block position `top`
    // of its box: when it holds only an object item (a column count, one column, a page break,
    // a break with a value or a paper break) it becomes an object line without height and the
    // cursor acts on it: 1 the flow goes on, 0 it goes on where TakeRestart or NextLine say.
    // -1 for any other line.
    int ActOnObjectLine(CALayoutLine& line, int32_t n, int32_t start, int32_t next, int32_t top);
    // A restart the last operation asked for: its line, the request cleared and a code of 7
    // with it. False when none was asked for.
    bool TakeRestart(int32_t& line);
    // The line the flow places next after an operation that ended the box.
    int32_t NextLine() const { return line_; }
    // A frame of type 2 anchored at the text position of the placing line: its box goes onto
    // the cursor's page. 1 placed; 0 when it cannot be.
    int PlaceTypeTwoFrame(int32_t frame, int32_t position);
    // An in-line frame anchored at the text position of the placing line: its box stands in
    // the line at {x, y} (the anchor item's X and Top). 1 placed; 0 when it cannot be.
    int PlaceTypeZeroFrame(int32_t frame, int32_t x, int32_t y, int32_t position);
    // After line n of table (its top y in the box) was built: places the frames anchored in it
    // whose anchors lie before `end` (in-line frames at their anchor item, loading the line;
    // one whose item starts a later line goes to `later`); moved tells whether a frame box now
    // stands elsewhere than before. 1 when every one was placed or left unplaced; 0 when a
    // type-1 frame did not fit below its line and ended the box before the line.
    int PlaceLineAnchors(CALineTable& table, int32_t n, int32_t y, const std::vector<CAPendingAnchor>& anchors,
                         int32_t end, bool& moved, std::vector<CAPendingAnchor>& later);
    // The box is being deleted: the cursor stands on none.
    void ForgetBox() override;
    CALayoutObject* Box() const { return box_; }
    int32_t Page() const { return page_; }
    // The paper of the cursor's page as the paper records give it now.
    int32_t Paper() const;
    int32_t Style() const { return style_; }
    int32_t BoxState() const { return boxState_; }
    // Before a line at the text position is built: the paragraph's breaking settings.
    void PrepareLine(int32_t start);
    // The area's text changed: what the context read around the edit is forgotten.
    void TextChanged();
    // The table was reset: the cursor stands on no box and binds its services anew.
    void TableReset();
    // The table stops reading through the cursor's services (the table stays).
    void Unbind();

    // ---- ILineLayoutCursor ----
    // Stands on the box that holds the line of the cursor's area, as MoveToLine above; the area
    // context of that box as the line services read it, null when it cannot stand there.
    ILineAreaContext* MoveToLine(int32_t line, int32_t keep) override;
    ILineAreaContext* CurrentAreaContext() override;
    [[nodiscard]] int CurrentBoxEdges(int32_t& left, int32_t& right) override;
    [[nodiscard]] int GetLineMetrics(int32_t line, CALineRect& rect) override;
    [[nodiscard]] int CurrentLine(int32_t& line, int32_t& top) override;
    bool AsksClearance() override { return IsBodyOrFootnoteBox() != 0; }
    int32_t BandStretches(int32_t top, int32_t bottom, int32_t& left, int32_t& right) override;
    int32_t GetLineStretches(int32_t top, int32_t bottom, const CALayoutLine* line,
                             CAFreeStretchList& stretches) override;
    void StopAt(int32_t line) override;
    [[nodiscard]] int CurrentBoxLines(int32_t& firstLine, int32_t& lastLine, int32_t& flowTop) override;
    bool AllowsObjectRunRestart() override { return false; }
    bool BoxBeginsAt(int32_t line) override;
    void RestartAt(int32_t line) override;
    void DraftPositionsChanging() override {}
    void CollectObstacles() override {}
    void FreeObstacles() override {}
    // 1 when the current box is written vertically; 0 without a box.
    int IsVerticalWriting() const;

private:
    // The flow rectangle and line length of the current box.
    [[nodiscard]] int MeasureBox();
    // The kit of the box's area key, made when the cursor stands on another area key.
    [[nodiscard]] int EnsureKit(const CAAreaKey& key);
    // The key of the text the box shows: the text key when one is set, else the box's own.
    const CAAreaKey& TextKeyOf(const CALayoutObject& box) const;
    // The page is full: the flow goes on on the next page that is not skipped.
    void EndPage();
    // Shared steps of sections and breaks.
    void RequestRestart(int32_t line, int32_t mark, int32_t code);
    void PreparePage(int32_t page);
    void DeleteChainAfter(CALayoutObject& box);
    void DeleteColumnsAfter(CALayoutObject& box);
    void CutChainAfter(CALayoutObject& box);
    void LimitPaper();
    void OpenNextPage(int32_t columns);
    int32_t FirstPlainLine(const CALayoutObject& box) const;
    int32_t SectionBottom(CALayoutObject& box) const;
    int32_t FrameLimit(int32_t line) const;
    int32_t BalancedHeight(int32_t first, int32_t end, int32_t columns) const;
    void SetSectionEnd(CALayoutObject& box, int32_t v);
    void TrimSectionEnd(CALayoutObject& box);
    void GrowSection(CALayoutObject& box, int32_t v);
    void FitSection(CALayoutObject& first);
    bool ReachesParentEnd(const CALayoutObject& box) const;
    void ExtendToParentEnd(CALayoutObject& box);
    // Removes the box from its chain and its list; the cursor stands on none.
    void DropBox(CALayoutObject& box);

    CALayoutManager& manager_;
    CAAreaLayout& area_;
    std::unique_ptr<CALineBuildingKit> kit_;
    std::optional<CAAreaKey> textKey_;
    CALayoutObject* box_ = nullptr;
    int32_t page_ = 0;
    int32_t style_ = 0;
    int32_t line_ = 0;
    int32_t placingLine_ = 0;
    CALayoutRect flowRect_;
    CALayoutRect boxRect_;
    int32_t boxState_ = 0;
    bool pageEnded_ = false;
    int32_t sectionEndLine_ = -1;
};

}  // namespace vlk
