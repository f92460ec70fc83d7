#pragma once
// The draft layout interface: a cursor over the lines of one text area laid out as a single
// running column (the draft arrangement: every line at its DraftY, the next one at
// GetNextDraftY), visiting only the lines whose draft band meets a vertical band of that
// column. The print composer flows stretches of this column into page bodies; the draft
// drawers paint from it.
//
// This is the line walk of the main text: First goes to the line at the band's top and Next on
// to the following lines while their draft y lies at or above the band's bottom. The page walk
// (FirstPage, EnterPage, NextPage) finds the pages of the main text whose lines meet the band,
// laying out only the papers it stands on. When the band ends and the maker asked for them, the
// ruled-line objects whose text lies in it are visited once (level 8, draft_diagrams.cpp).

#include <cstdint>

#include "control/keisen/keisen_search.h"
#include "control/layout/pages/layout_interface.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/object_area_context.h"

namespace vlk {

class CAAreaLayout;
class CALayoutManager;
class CALayoutObject;

class CALayoutDraftInterface {
public:
    // What the caller asks for: the band (draft coordinates: x the inline offset, y the draft
    // y) and the area (0 main text, 1 footnotes).
    struct Request {
        CALayoutRect clip;
        int16_t areaId = 0;
        // Where the page walk's search for the band's first page begins.
        int32_t startPage = 0;
        // The page walk stops at the band's ruled-line objects after its last page; off, it
        // meets pages only.
        bool visitDiagrams = false;
    };

    // The walk's levels that this interface reports.
    static constexpr int32_t kLevelStart = 0;
    static constexpr int32_t kLevelPage = 1;
    static constexpr int32_t kLevelPageRoot = 2;
    static constexpr int32_t kLevelBox = 3;
    static constexpr int32_t kLevelLine = 4;
    static constexpr int32_t kLevelDiagram = 8;

    CALayoutDraftInterface(CALayoutManager& manager, const Request& request);
    CALayoutDraftInterface(const CALayoutDraftInterface&) = delete;
    CALayoutDraftInterface& operator=(const CALayoutDraftInterface&) = delete;

    // Moves to the first line of the band, over the lines laid out so far (the caller lays the
    // document out first): 1, or 0 when the area has no line in the band (the level becomes
    // kLevelBox).
    int First();
    // Moves to the next line whose draft y is at or above the band's bottom: 1, or 0 when the
    // band is finished (the level becomes kLevelBox).
    int Next();

    // ---- the page walk of the main text (draft_page_walk.cpp) ----
    // Finds the page whose lines hold the band's top, searched from the start page forward or
    // backward; papers not up to date are laid out only for pages the band may meet: 1 (level
    // kLevelPage), or 0 for another area, a negative start page, or a paper that fails.
    int FirstPage();
    // Stands on the current page's root: the page's last line and the first line at the band's
    // top become known (level kLevelPageRoot); 0 (level kLevelStart) without root or area.
    int EnterPage();
    // After the lines of a page: when the band goes on below the last line shown, the next
    // set-up page becomes current with its root and first line (level kLevelPageRoot): 1. When
    // the band ends here or the text ends within it and the request visits diagrams, the band's
    // ruled-line objects follow once (FirstDiagram, level kLevelDiagram): 1. Otherwise 0
    // (level kLevelStart) when the band is finished or the next page cannot be laid out.
    int NextPage();
    // The whole page walk of a main-text band: lays out the papers of the pages the band meets,
    // so that First finds the band's lines laid out. Nothing for the footnote area.
    void LayOutBandPages();
    int32_t Page() const { return page_; }
    int32_t PageLastLine() const { return pageLastLine_; }
    int32_t FirstVisibleLine() const { return firstVisible_; }
    // The page root after EnterPage and NextPage; null otherwise.
    const CALayoutObject* PageRoot() const { return root_; }

    // ---- the ruled-line objects of the band (level 8, draft_diagrams.cpp) ----
    // The first ruled-line object whose text lies from the first visible line's start to
    // before the start of the line after the band's last line (-1: to the text's end) becomes
    // current with its box (level 8): 1; 0 when there is none or its box is missing (the
    // search is released).
    int FirstDiagram(int32_t lastLine);
    // The next such object: 1; 0 when there is no more (the search is released, the level
    // becomes kLevelStart).
    int NextDiagram();
    // The current ruled-line object's identifier (its box's key number); 0 when none.
    int32_t DiagramId() const { return diagramId_; }
    // Its box (kind 11); null when none.
    const CALayoutObject* DiagramBox() const { return diagramBox_; }
    // Its rectangle in draft coordinates: the start anchor's point to the end anchor's; all 0
    // when it cannot be read. Null unless the walk stands on a ruled-line object.
    CALayoutRect* GetDiagramRect(CALayoutRect& out);

    int32_t Level() const { return level_; }
    const CALayoutRect& Clip() const { return clip_; }

    // ---- the current line (level 4) ----
    int32_t LineIndex() const { return line_; }
    // The line's draft y and its draft line height (the distance to the next line's draft y).
    int32_t DraftY() const { return draftY_; }
    int32_t DraftLineHeight() const { return draftHeight_; }
    // What a print-image block coordinate of the current line (an offset from its box's start
    // edge, as the line's own values are) loses to become its draft y: the line's text stands in
    // its draft band as in the draft arrangement (baseline at its draft y + 25 + its draft
    // ascent, half a standard height lower with ruby). 0 at or after the area's end line.
    int32_t ImageOffset() const { return imageOffset_; }
    // A point of the current line in print-image block coordinates as a draft point: on a line
    // (u, v - ImageOffset()), elsewhere unchanged.
    CALayoutPoint TransformPoint(int32_t u, int32_t v) const;
    // 1 when the line carries on a line of a box before it; lines of the main text never do.
    int IsContinuation() const { return 0; }
    // The line's record flags (line_flag); 0 at or after the area's end line.
    uint32_t LineFlags() const { return flags_; }
    // The line belongs to a paragraph hidden in the draft view (line flag 0x2000000).
    bool IsHiddenParagraph() const;
    // The line belongs to a comment paragraph (line flag 0x10000000), which the draft view
    // shows only while its block shows comment lines.
    bool IsCommentParagraph() const;
    // The line ends a stretch of composed text: its paragraph ends with a page break, so
    // nothing after it goes into the same page body.
    bool EndsComposedStretch() const;
    // The line holds one block object and no characters.
    bool IsObjectLine() const;
    // The region mark of the line: an object line's item (where a column layout, a page style,
    // a sub-document, contents, an index, an overlay or a summary starts or ends) gives its kind
    // and value: 1; 0 for any other line or off a line.
    int GetRegionMark(int32_t& kind, int32_t& value) const;
    // The line is the last of the page that shows it (main text only; false off a line, at the
    // text's end and in the footnotes).
    bool IsPageEndLine() const;
    // 1 at or after the area's end line (no line record).
    int AtEnd() const { return atEnd_; }
    // The last line entered that is not hidden in the draft view; kNoLine when none.
    static constexpr int32_t kNoLine = 0x7FFFFFFF;
    int32_t LastShownLine() const { return lastShown_; }
    // The current line's draft band: across the lines from its draft y to its next draft y (the
    // line's draft height and the draft gap), along them the inner extent of the box that shows
    // it (its height in vertical writing, as the draft column runs horizontally); null unless
    // the walk stands on a line.
    CALayoutRect* GetLineRect(CALayoutRect& out) const;
    // The draft y of the area's last laid-out line less 1, at least 0: the draft column's
    // height for the scroll range; 0 without the area.
    int32_t GetColumnHeight();

private:
    CAAreaLayout* FindArea();
    // The draft y of the page's first line, and the draft y below its last line.
    int32_t PageDraftTop(int32_t page);
    int32_t PageDraftBottom(int32_t page);
    // Lays out the page's paper (and the papers before it): false on failure.
    bool LayOutPaperOf(int32_t page);
    // Makes line n current; false when its record is missing.
    bool SetLine(int32_t n);
    // The current line, entered, becomes the last shown one unless the draft view hides it.
    void NoteShown();
    // When the band is finished: the first ruled-line object of the band, when the request
    // visits diagrams and they were not visited in this walk already (FirstDiagram's answer);
    // else 0 at level kLevelStart.
    int VisitDiagramsOnce(int32_t lastLine);
    // Makes the ruled-line object with the index current with its box: false without the box.
    bool TakeDiagram(int32_t index);
    // The draft point of a ruled-line anchor: y the draft y of its line plus half the line's
    // draft height (side 1) or the draft height - 1, x the offset of its half columns.
    CALayoutPoint AnchorToDraftPoint(int32_t position, int16_t side, int32_t halfColumns);

    CALayoutManager& manager_;
    CALayoutRect clip_;
    int16_t areaId_ = 0;
    CAAreaLayout* area_ = nullptr;
    int32_t level_ = kLevelStart;
    int32_t line_ = -1;
    int32_t draftY_ = 0;
    int32_t draftHeight_ = 0;
    int32_t imageOffset_ = 0;
    uint32_t flags_ = 0;
    int atEnd_ = 0;
    int32_t lastShown_ = kNoLine;
    int32_t startPage_ = 0;
    int32_t page_ = -1;
    int32_t pageLastLine_ = -1;
    int32_t firstVisible_ = -1;
    const CALayoutObject* root_ = nullptr;
    KeisenSearchPtr diagramSearch_;
    int32_t diagramId_ = 0;
    const CALayoutObject* diagramBox_ = nullptr;
    bool visitDiagrams_ = false;
    bool diagramsDone_ = false;
};

// A layout interface standing on one line of an area, its box placed where the caller says: the
// line's items load and their box coordinates transform as on a page, so the line drawing of the
// page views draws a line of the draft column anywhere (the draft block drawer flows lines into
// a page body with it). It walks nothing.
class CALayoutPlacedLine final : public CALayoutCommonInterface {
public:
    CALayoutPlacedLine(CALayoutManager& manager, int16_t areaId);

    // Stands on line n of the area with its box placed so that the line's start (its top-left
    // corner, or its top-right one in vertical writing) lands on `at`: 1, or 0 when the area or
    // the line's record is missing (the interface then stands on nothing).
    [[nodiscard]] int StandOnLine(int32_t n, CALayoutPoint at, int32_t vertical);
    // The record of the line stood on and its area; null when none.
    const CALayoutLine* Record() const { return lineRecord_; }
    CAAreaLayout* Area() const { return area_; }

private:
    int16_t areaId_;
};

}  // namespace vlk
