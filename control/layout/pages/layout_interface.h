#pragma once
// The layout interfaces: a cursor over the laid-out units of one paper, walked in drawing order
// by display, printing, page thumbnails and the draft sheets. The cursor stands on one unit at
// a time (the paper, a page, a box, a line, a frame, ...); First goes down to the first child
// of that unit and Next on to its next sibling, or back to the parent with the parent's level
// restored when there is none. Every step is a virtual operation so that the draft view can
// walk its own arrangement through the same two dispatchers.
//
// An interface is made by CALayoutManager::CreateInterface for one walk and deleted when the
// walk ends; it borrows the manager, the page lists, the objects and the
// lines, which must outlive it. While one exists the manager keeps its line-metrics cache.
// Files: layout_interface.cpp (the walk), layout_interface_lines.cpp (lines, their
// rectangles and items), layout_interface_queries.cpp (what the display units ask of the
// current unit).

#include <cstdint>
#include <optional>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_point.h"
#include "control/layout/pages/object_area_context.h"

namespace vlk {

class CAAreaLayout;
class CALayoutLine;
class CALayoutManager;
class CALineItemArray;
struct CALayoutPage;

// The levels of the units of a walk, shared with the display's unit classes.
namespace walk_level {
inline constexpr int32_t kNone = -1;          // an object of a kind that has no level
inline constexpr int32_t kPaper = 0;
inline constexpr int32_t kPage = 1;
inline constexpr int32_t kPageRoot = 2;
inline constexpr int32_t kTextBox = 3;        // body column, footnote box, header or footer box
inline constexpr int32_t kLine = 4;
inline constexpr int32_t kEmbedded = 5;       // the embedded object of an embedded-object frame
inline constexpr int32_t kRuledLineBox = 8;
inline constexpr int32_t kFrame = 11;
inline constexpr int32_t kFigure = 12;        // the figure of a figure frame
inline constexpr int32_t kLineObject = 13;    // column and footnote separators, link connectors

// The level of an object as a member of a list, and the level of its own content.
int32_t UnitLevelOf(int32_t kind);
int32_t ContentLevelOf(int32_t kind);
}  // namespace walk_level

class CALayoutCommonInterface {
public:
    // The cursor stands on the paper; the manager's line-metrics cache is on until an interface
    // is deleted.
    CALayoutCommonInterface(CALayoutManager& manager, int32_t paper, int32_t betweenLine);
    virtual ~CALayoutCommonInterface();
    CALayoutCommonInterface(const CALayoutCommonInterface&) = delete;
    CALayoutCommonInterface& operator=(const CALayoutCommonInterface&) = delete;

    // ---- the walk ----
    // 1 when the cursor moved to a unit, 0 when there is none.
    int First();
    int Next();
    int32_t Level() const { return level_; }
    int32_t PaperIndex() const { return paper_; }
    int32_t PageIndex() const { return page_; }
    // The text height of the line whose rectangle was computed last.
    int32_t LineHeight() const { return lineHeight_; }
    int32_t LineIndex() const { return line_; }
    CALayoutObject* CurrentObject() const { return object_; }

    // ---- rectangles, page coordinates; &out, or null when there is none ----
    CALayoutRect* GetUnitRect(CALayoutRect& out);
    // The text body of the current page; null at paper level or without a page style.
    CALayoutRect* GetBodyRect(CALayoutRect& out);
    // The object rectangle; a footnote separator reduced to a strip 200 wide.
    CALayoutRect* GetDrawLineRect(CALayoutRect& out);
    // The inner rectangle of the parent of the object at the node; for a ruled-line box cut
    // along the block axis at the end of the parent's last line.
    CALayoutRect* GetChildClipRect(CALayoutRect& out);

    // ---- the current unit ----
    int32_t GetPageStyleNumber() const;
    int IsHeaderFooterBox() const;
    // A header or footer box of area 0.
    int IsFirstHeaderFooterBox() const;
    // Lays out the whole text of the current header or footer box once per page (area 0
    // every time, after its page-number display was made to show the page's number, counted
    // from firstPageNumber, or from the document's start number when nullopt): 1, or 0 when
    // the object is no header or footer box, has no area or the page does not exist. A text
    // of areas 1-8 that holds page-number fields is laid out every time from its page display
    // (a copy that shows the page's number), which the area's lines read until
    // EndHeaderFooterText.
    int LayOutHeaderFooterText(std::optional<int32_t> firstPageNumber = std::nullopt);
    // After the box's lines were drawn: a box laid out from a page display is laid out again
    // from the area's own text, which the editing engine reads, and the display goes. Nothing
    // when no display is bound; also done by the next LayOutHeaderFooterText and on deletion.
    void EndHeaderFooterText();
    int LineHasCells() const;
    // Level 4 only: the line is the box's last, or the next one is the area's end line.
    int IsLastLineOfBox() const;
    int IsAreaLastLine() const;
    // The area's item array filled for the current line; null when it cannot be filled.
    CALineItemArray* LoadLineItems(int32_t loadFlags);
    // The character height (width) at the cursor: the current line's, cached by the manager,
    // or the page style's; 0 without a current object.
    int32_t GetCharHeight();
    int32_t GetCharWidth();
    // The inline offset of that many half-pitch steps in the current line.
    int32_t GetInlineOffset(int32_t halfPitches);
    int32_t GetLineObjectValue2() const;
    int32_t GetLineObjectDrawRule() const;
    // 1 when the current object is a page's footnote separator.
    int IsFootnoteSeparator() const;
    int32_t GetObjectRowStart() const;
    int32_t GetObjectRowEnd() const;
    // 1 with the two values of the object item that begins the current line, else 0.
    int GetObjectLineItem(int32_t& first, int32_t& second);

    // ---- neighbouring lines, frames and areas (what the display units ask) ----
    int HasNextLineInBox() const;
    int HasPrevLineInBox() const;
    // The band between the boundaries of the line after (before) the current one.
    CALayoutRect* GetNextLineBand(CALayoutRect& out);
    CALayoutRect* GetPrevLineBand(CALayoutRect& out);
    // The frame identifier of a frame box at the node (embedded-object frames only), or -1.
    int32_t GetFrameIdAtNode() const;
    int32_t GetEmbedFrameIdAtNode() const;
    CALayoutRect* GetObjectInnerRect(CALayoutRect& out) const;
    // A new area context for the current object's text (the caller owns it), or null.
    AreaContextPtr CreateObjectAreaContext() const;
    // The area's second item array with the n-th ruby (inline group) of the current line.
    CALineItemArray* LoadRubyTextAt(CALineItemArray& items, int32_t n);
    CALineItemArray* LoadGroupTextAt(CALineItemArray& items, int32_t n);

    // ---- the virtual operations, in their order ----
    // A logical point (u along the line, v across the lines) of the current box on the page.
    virtual CALayoutPoint TransformPoint(int32_t u, int32_t v) const;
    // The reference pair of a ruled-line box at the node; null otherwise.
    virtual const int32_t* GetObjectReference() const;
    // The number word of the key of the object at the node; -1 without one.
    virtual int32_t GetObjectNumber() const;
    virtual int32_t GetLineBaselineMode() const;
    // Block-axis positions above (below) which a point belongs to an earlier (a later) line.
    virtual int32_t GetLineTopBoundary();
    virtual int32_t GetLineCentre();
    virtual int32_t GetLineBottomBoundary();
    virtual int IsVertical() const;
    virtual int FirstPage();
    virtual int EnterPage();
    virtual int NextPage();
    virtual int FirstInBox();
    virtual int NextStage();
    virtual int FirstInLine();
    virtual int NextLine();
    virtual int FirstInFrame();
    virtual int NextFrame();
    virtual int NextBox();
    virtual int NextDiagram();
    virtual CALayoutRect* GetPaperRect(CALayoutRect& out);
    virtual CALayoutRect* GetPageRect(CALayoutRect& out);
    virtual CALayoutRect* GetObjectRect(CALayoutRect& out);
    virtual CALayoutRect* GetLineRect(CALayoutRect& out);

protected:
    // The object held by the node; null when the cursor stands on none.
    CALayoutObject* ObjectAtNode() const;
    // Makes the object at a node of a list current with its unit level and enters it.
    void StandOn(CALayoutObjectList& list, CALayoutObjectList::iterator node);
    // Stands on the first shown object of the page's lists (first, main, last) after the given
    // one (null: from the first list); false when there is none.
    bool StandOnLaterPageList(CALayoutPage& page, const CALayoutObjectList* after);
    // Takes the object's inner rectangle, writing direction, area and first line.
    void Enter(CALayoutObject& object);
    // Descends into the current object's own content: its lines, then its children.
    int EnterContent();
    // The first shown object of the current object's children; 0 with the object's unit level
    // restored when there is none.
    int WalkChildren();
    // The line record of the current line index, or null.
    CALayoutLine* RecordOfLine(int32_t line) const;
    // The band of another line of the current box, the cursor left where it stands.
    CALayoutRect* LineBandAt(int32_t line, CALayoutRect& out);
    // The bottom boundary of a line of the current area.
    int32_t BottomBoundaryOf(int32_t line) const;

    CALayoutManager& manager_;
    int32_t level_ = walk_level::kPaper;
    int32_t paper_ = 0;
    int32_t page_ = 0;
    CALayoutObjectList* list_ = nullptr;
    CALayoutObjectList::iterator node_{};
    int32_t line_ = 0;
    int32_t lineHeight_ = 0;
    CAAreaLayout* area_ = nullptr;
    CALayoutLine* lineRecord_ = nullptr;
    CALayoutObject* object_ = nullptr;
    int32_t lastLine_ = 0;
    int32_t vertical_ = 0;
    int32_t lastIndex_ = 0;
    CALayoutRect innerRect_;
    int32_t betweenLine_ = 0;
    // The header or footer box laid out from a page display, and its page.
    CALayoutObject* displayBox_ = nullptr;
    int32_t displayPage_ = 0;
};

// The interface of the page views. Deleting it removes the temporary objects that the walk
// put into the pages' last lists and switches the manager's line-metrics cache off.
class CALayoutInterface final : public CALayoutCommonInterface {
public:
    using CALayoutCommonInterface::CALayoutCommonInterface;
    ~CALayoutInterface() override;
    // Has the main text recompute the draft y of all its lines: 1, or 0 when it cannot.
    [[nodiscard]] int RecomputeDraftPositions();
};

}  // namespace vlk
