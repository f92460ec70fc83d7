#pragma once
// The page layout of one document. The manager keeps the papers (printed sheets) and the pages
// (logical pages) with their layout objects, the area layouts of every laid-out text area and
// the working state of the pagination, which lays out papers lazily and on demand. This file
// declares the data model with the page numbering (layout_manager.cpp) and the page geometry
// answered from it (layout_manager_geometry.cpp over page_geometry.h), the objects' factory
// (layout_object_factory.cpp) and the area layouts (layout_manager_areas.cpp); the line flow
// and re-pagination and the searches, layout interfaces and page queries add their members in
// the two marked blocks below.
//
// One manager per document: every value the layout shares between its calls lives here, so two
// documents lay out on two threads at once. Pages and papers count from 0; -1 means none.

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/frame_geometry.h"
#include "control/layout/pages/keisen_box_undo.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_paper_page.h"
#include "control/layout/pages/narrowed_display_filter.h"
#include "control/layout/pages/page_number_index.h"
#include "control/layout/pages/replayed_text_edits.h"

namespace vlk {

class IFieldResultSource;
class ILineRowRules;
class CALayoutInterface;
class CALayoutDraftInterface;
class CALayoutObjectContext;
class CDocFrameTable;
struct CDocPageLayout;
struct CPageLayoutStyle;
struct CTextLayoutStyle;
struct ParagraphTrial;
struct FrameBoxSize;
struct CALineRect;
class CTextAreaContext;
class CVireonControl;
class ITextDocument;
class IFootnotePageHook;

// What the area layouts ask of the pagination: lay out again the paper that holds a main-text
// line flagged for re-layout. The answer is the re-check's; 0 when nothing was laid out.
class IPaperRecheck {
public:
    virtual int RecheckPaperOfLine(CAAreaLayout& area, int32_t line) = 0;

protected:
    ~IPaperRecheck() = default;
};

// What the page layout asks of the panes when a frame moves: draw a rectangle of a paper again.
class IPaperRedraw {
public:
    virtual void RedrawPaperRect(int32_t paper, const CALayoutRect& rect) = 0;

protected:
    ~IPaperRedraw() = default;
};

// One entry of the line-metrics cache of the layout interfaces.
struct CALineMetricsEntry {
    CAAreaLayout* Area = nullptr;
    int32_t Line = 0;
    int32_t CharWidth = 0;
    int32_t CharHeight = 0;
};

// A box that shows a line, with its page.
struct CALayoutBoxOnPage {
    CALayoutObject* Box = nullptr;
    int32_t Page = -1;
};

// Where a frame's anchor stands in the text of the box that holds it.
struct CAFrameAnchorPlace {
    CALayoutKey Box;               // the anchor box
    CAAreaLayout* Area = nullptr;  // the text area it shows
    int32_t Line = -1;             // the anchor line, an index of that area
    int32_t Offset = 0;            // along the line: the anchor field's item (0 when none is loaded)
};

// The lines of the main text that an edit changed, First to Last: a paper laid out again for
// the edit builds them and what they reach, and keeps the build of every other line
// (CALineFlowRun::KeepUnchangedLines).
struct CAEditedLines {
    int32_t First = 0;
    int32_t Last = -1;
};

// Lines past the laid-out ones of the main text whose build still stands after a page was laid
// out again for an edit and the pages after it were dropped: the flow steps that lay those pages
// out again, and the page relayouts of later edits, place these builds instead of building the
// lines anew. A line flagged for re-layout among them is built; a change of the text past the
// laid-out lines (not marked on its own line) forgets them all.
struct CAKeptBuilds {
    int32_t Through = -1;  // the last line whose build stands; -1 none
    int32_t TextEnd = -1;  // the text's end as the kept lines know it
};

class CALayoutManager {
public:
    static constexpr int32_t kHeaderFooterAreas = 9;
    static constexpr int32_t kLineCacheEntries = 10;

    // Asks the document model for the frame table; the style context is made on first use.
    explicit CALayoutManager(CVireonControl& owner);
    virtual ~CALayoutManager();
    CALayoutManager(const CALayoutManager&) = delete;
    CALayoutManager& operator=(const CALayoutManager&) = delete;

    CVireonControl& GetOwner() const { return owner_; }
    // The document model as the layout reads it; null without one.
    ITextDocument* GetTextDocument() const;
    CDocFrameTable* GetFrameTable() const { return frameTable_; }
    // The ruled-table engine's answers about table rows, which the document sets; every line
    // table the manager's cursors build gets it. Null: nothing there (borrowed).
    void SetRowRules(ILineRowRules* rules) { rowRules_ = rules; }
    ILineRowRules* GetRowRules() const { return rowRules_; }
    // The field handlers' results of generated fields, which the document sets; every line table
    // the manager's cursors build shows them in lines loaded with field results. Null: such
    // fields show their stored text (borrowed).
    void SetFieldResults(IFieldResultSource* results) { fieldResults_ = results; }
    IFieldResultSource* GetFieldResults() const { return fieldResults_; }
    // The filter that hides the body text's paragraphs the select list leaves out.
    CNarrowedDisplayFilter& GetNarrowedDisplayFilter() { return narrowedDisplay_; }

    // ---- records ----
    // Creates the papers and pages arrays (both or neither): 1, or 0 when memory ran out.
    // Nothing changes when they exist.
    [[nodiscard]] int CreateRecordArrays();
    bool HasRecordArrays() const { return hasRecords_; }
    // The record at index n, or null (no arrays, n negative or past the last record). Records
    // past paperCount or pageCount are kept from an earlier layout and returned while they exist.
    CALayoutPaper* GetPaper(int32_t n) const;
    CALayoutPage* GetPage(int32_t n) const;
    // The record at index n, made (with any before it) when it does not exist yet; null when
    // there are no arrays, n is negative or memory ran out.
    CALayoutPaper* GetOrAddPaper(int32_t n);
    CALayoutPage* GetOrAddPage(int32_t n);
    // Page numbering takes the records again from paper or page n on: called by whoever changes
    // a paper's page count or break state, or a page's style or run flags, through its record.
    void NotePapersChanged(int32_t n) { pageNumbers_.ForgetPapersFrom(n); }
    void NotePagesChanged(int32_t n) { pageNumbers_.ForgetPagesFrom(n); }
    // 1 when the page record exists and is not set up.
    int IsPageUnset(int32_t page) const;
    // Not counts: the index of the last page and paper the pagination reached (pages 0 to
    // GetPageCount() are set up or being set up); 0 before any pagination.
    int32_t GetPageCount() const { return pageCount_; }
    int32_t GetPaperCount() const { return paperCount_; }
    void SetPageCount(int32_t n) { pageCount_ = n; }
    void SetPaperCount(int32_t n) { paperCount_ = n; }
    CAAreaLayout* GetMainArea() const { return mainArea_; }
    // How many area layouts the manager has deleted so far: an area layout held since the count
    // was read is alive while it stays the same.
    uint64_t GetAreaRemovalCount() const { return areaRemovals_; }
    int32_t GetColumnIndex() const { return columnIndex_; }
    int32_t GetCurrentStyle() const { return currentStyle_; }
    // Where the line flow was asked to begin again: the request flag, and its line, mark and code.
    struct CAFlowRestart {
        int32_t Request = 0;
        int32_t Line = 0;
        int32_t Mark = 0;
        int32_t Code = 0;
    };
    CAFlowRestart GetFlowRestart() const { return {restartRequest_, restartLine_, restartMark_, restartCode_}; }

    // ---- page numbering ----
    // The paper holding the page: 0 without arrays, a negative page unchanged, paperCount + 1
    // (or the first index without a record) for a page beyond the laid-out papers.
    int32_t PageToPaper(int32_t page) const;
    // The first page of the paper; the index itself without a record; for a record kept past
    // paperCount, counted on from its first page (two pages a paper when it was split).
    int32_t PaperToPage(int32_t paper) const;
    // The record's page count, 1 without a record.
    int32_t GetPaperPageCount(int32_t paper) const;
    int PaperStartsAfterBreak(int32_t paper) const;
    int32_t GetPageStyleNumber(int32_t page) const;
    // The page number less the pages of earlier papers that start after a break.
    int32_t CountPagesBeforeBreaks(int32_t page) const;

    // ---- page-layout styles ----
    // The style context switched to the style (0: the document's page layout); null when it
    // cannot be made.
    CTextAreaContext* GetStyleContext(int32_t style);
    CTextAreaContext* GetPageStyle(int32_t page);

    // ---- geometry, in paper coordinates; false (out untouched) when it cannot be answered ----
    [[nodiscard]] bool GetPaperRect(const CTextAreaContext* context, CALayoutRect& out) const;
    [[nodiscard]] bool GetPaperRectOfPage(int32_t page, CALayoutRect& out);
    // The part of the paper the page takes; split mode 3 leaves out as the caller gave it.
    [[nodiscard]] bool GetPageRect(int32_t page, const CTextAreaContext* context, CALayoutRect& out) const;
    // The page's text body: the page rectangle less the margins, moved for the grid forms.
    [[nodiscard]] bool GetBodyRect(int32_t page, const CTextAreaContext* context, CALayoutRect& out) const;
    // Pages on a new paper of the style (pageCount is the index of the page the paper starts).
    int32_t PagesOnPaper(const CTextAreaContext& context, int32_t style) const;
    // The parity bit of paper n of the style.
    int PaperParity(const CTextAreaContext& context, int32_t style, int32_t paper) const;
    // The half bit of page p of the style.
    int PageHalfBit(const CTextAreaContext& context, int32_t style, int32_t page) const;
    // The facing parity of a page (left and right headers and footers); null context: none, 0.
    int FacingParity(int32_t page);

    // ---- layout objects ----
    // One object of the kind; null for kinds 0, 5, 10, 12 and above 17. Memory shortage raises.
    std::unique_ptr<CALayoutObject> CreateObject(int32_t kind);
    // An object made for a layout key as a flow box; null for an unknown kind or when memory
    // ran out.
    std::unique_ptr<CALayoutObject> CreateForKey(const CALayoutKey& key, const CAAreaKey& areaKey, int32_t anchorLine);
    // A top object of a page: objects whose key number is not 0 go last in the main list,
    // others first. The object as placed; null without the page record.
    CALayoutObject* AddToPage(std::unique_ptr<CALayoutObject> object, int32_t page);
    CALayoutObjectList& GetParkedObjects() { return parkedObjects_; }
    // The objects keyed as footnote boxes, by footnote id: every object enters when its key
    // names a footnote and leaves when the key changes or it goes (CALayoutObject does both).
    void NoteFootnotePart(int32_t id, CALayoutObject& object);
    void ForgetFootnotePart(int32_t id, const CALayoutObject& object) noexcept;

    // ---- area layouts ----
    // A new area layout with its table reset with the kind, kept until the manager goes; null
    // when it cannot be made (memory shortage included).
    CAAreaLayout* CreateAreaLayout(int32_t kind);
    // Header or footer area n (0-8), made on first use; null for another n or on failure.
    CAAreaLayout* GetHeaderFooterArea(int32_t n);
    CAAreaLayout* GetFootnoteArea();
    // Makes the main text's area layout when there is none; null on failure.
    CAAreaLayout* GetOrCreateMainArea();
    int32_t AreaLayoutCount() const { return static_cast<int32_t>(areaLayouts_.size()); }
    // Frame areas whose boxes are made on demand.
    void AddFrameArea(CAAreaLayout* area);
    int IsFrameArea(const CAAreaLayout* area) const;

    // The pagination's re-check that the area layouts call (borrowed; null: none installed).
    void SetPaperRecheck(IPaperRecheck* recheck) { paperRecheck_ = recheck; }
    IPaperRecheck* GetPaperRecheck() const { return paperRecheck_; }
    // The document's hook for footnote numbers and page references by page (borrowed; null:
    // none installed).
    void SetFootnotePageHook(IFootnotePageHook* hook) { footnotePageHook_ = hook; }
    // The flow placed the reference of footnote `id` at `position` on `page` (footnote_page_pass.cpp).
    void NoteFootnoteReferencePage(int32_t id, int32_t page, int32_t position);
    // The flow placed the main-text line from `start` to before `end` on `page`: the anchors of
    // page references, its page-number fields and its index entries' fields are reported to the
    // hook (footnote_page_pass.cpp).
    void NotePageReferenceAnchors(const CAAreaLayout& area, int32_t start, int32_t end, int32_t page);

private:
    CVireonControl& owner_;
    ILineRowRules* rowRules_ = nullptr;
    IFieldResultSource* fieldResults_ = nullptr;
    CNarrowedDisplayFilter narrowedDisplay_;
    struct ContextDeleter {
        void operator()(CTextAreaContext* context) const;
    };
    // A body-area context that answers every page-layout style question (GetStyleContext).
    std::unique_ptr<CTextAreaContext, ContextDeleter> styleContext_;
    CDocFrameTable* frameTable_ = nullptr;
    int32_t currentPage_ = 0;  // the page being laid out or examined
    int32_t contextPage_ = 0;  // the page the object context was last attached to
    CAAreaLayout* mainArea_ = nullptr;
    int32_t nextLine_ = 0;  // the next main-text line to place while columns are built
    bool hasRecords_ = false;
    // Every live object keyed as a footnote box; outlives the lists that own them.
    std::unordered_map<int32_t, std::vector<CALayoutObject*>> footnoteParts_;
    // Records are reused after a reset: they may reach past paperCount and pageCount.
    std::vector<std::unique_ptr<CALayoutPaper>> papers_;
    std::vector<std::unique_ptr<CALayoutPage>> pages_;
    mutable CPageNumberIndex pageNumbers_;  // sums over papers_ and pages_
    std::list<std::unique_ptr<CAAreaLayout>> areaLayouts_;  // every area layout made here
    uint64_t areaRemovals_ = 0;  // area layouts deleted (GetAreaRemovalCount)
    CALayoutObjectList parkedObjects_;  // objects detached from a page, kept for reuse
    std::vector<CAAreaLayout*> frameAreas_;  // frame texts whose boxes are made on demand
    int32_t pageCount_ = 0;   // the last page the pagination reached
    int32_t paperCount_ = 0;  // the last paper the pagination reached
    int32_t currentStyle_ = 0;  // page-layout style of the page being laid out
    std::array<CAAreaLayout*, kHeaderFooterAreas> headerFooterAreas_{};
    int32_t paginating_ = 0;  // 1 while papers are added
    int32_t columnIndex_ = 0;  // text columns minus one of the pages being made
    int32_t breakState_ = 0;   // carried into a new paper's record
    int32_t breakValue_ = 0;
    int32_t keepPageFlags_ = 0;  // 1 while an existing page is laid out again
    int16_t lineCacheMode_ = -1;  // -1 off; the write index while a layout interface exists
    std::array<CALineMetricsEntry, kLineCacheEntries> lineCache_{};
    IPaperRecheck* paperRecheck_ = nullptr;
    IFootnotePageHook* footnotePageHook_ = nullptr;
    // Nesting of the passes of the pagination (LayoutPapersTo, RecheckPaper, EnsureLineLaidOut):
    // the outermost tells the page hook that its pass ended (footnote_page_pass.cpp).
    int32_t paperPassDepth_ = 0;
    bool footnotePagesSettling_ = false;
    // The bodies of LayoutPapersTo and RecheckPaper, which open and end a pass around them.
    int LayoutPapersInPass(int32_t paper, int32_t force);
    int RecheckPaperInPass(int32_t paper, const CAEditedLines* edited);
    // Runs one pass step; the outermost tells the hook when it ends.
    template <typename Step>
    int InPaperPass(Step&& step);
    void EndFootnotePagePass();

    // ---- Line flow and re-pagination ----
public:
    // -- papers, pages and page boxes (paper_layout.cpp, page_columns.cpp, header_footer_boxes.cpp) --
    // Lays out papers until paper `paper` exists. Without force a laid-out paper whose first
    // line was flagged is re-checked first and its pages visited once. 1, or 0 when the record
    // arrays cannot be made or a paper step failed.
    [[nodiscard]] int LayoutPapersTo(int32_t paper, int32_t force);
    // The papers and pages arrays, made on first use; the area layouts' re-check installed.
    [[nodiscard]] int EnsurePaperArrays();
    // 0 when the paper is laid out and its first page shows no line or a line flagged for
    // re-layout; 1 otherwise (also for papers not laid out yet and without a main area).
    int IsPaperUpToDate(int32_t paper) const;
    // Sets up the paper's pages and lets the main text flow into them until they are full or
    // the text ends: 1; 0 when the paper's record or a page could not be set up.
    [[nodiscard]] int LayoutPaper(int32_t paper);
    // Places the type-2 frame boxes that the page record holds again on the page.
    void PlacePageFramesAtSetUp(const CALayoutPage& record, int32_t page);
    // Places the body's figure frames of the page that have no placed box, once the text has
    // flowed into the page (figure_frames_of_page.cpp).
    void PlaceFigureFramesOfPage(int32_t page);
    // Sets up page p of the paper: its record, header and footer boxes, page root and columns,
    // and flows the main text into them.
    [[nodiscard]] int SetUpPage(int32_t paper, int32_t page);
    // The header and footer boxes of the page, area 8 down to 0: 1, or 0 when a box could not
    // be made or measured (the boxes placed so far stay).
    [[nodiscard]] int BuildHeaderFooterBoxes(int32_t page);
    // The page root with its columns, then the main text flowed in.
    [[nodiscard]] int SetUpPageRoot(int32_t page);
    // The text columns and separators of the page root (the old ones go); then the main text
    // flows in until the page is full.
    [[nodiscard]] int BuildColumns(int32_t page, CALayoutObject& root);
    // Flow variants: the line flow sets pages and papers up on its way without starting a
    // flow of its own.
    void SetFlowPage(int32_t page);
    [[nodiscard]] int StartPaper(int32_t paper, int32_t firstPage);
    // SetUpPageInFlow unless the page record exists and is not set up (left alone).
    [[nodiscard]] int SetUpPageIfNeeded(int32_t paper, int32_t page);
    [[nodiscard]] int SetUpPageInFlow(int32_t paper, int32_t page);
    [[nodiscard]] int SetUpPageRootInFlow(int32_t page);
    [[nodiscard]] int BuildColumnsInFlow(int32_t page, CALayoutObject& root);

    // -- line flow (line_flow.cpp) --
    // One flow step of the area from line `line` with end -1 (to the end of the text), -2 (to
    // the end of the page) or a line: 1 when the text ended, 0 when the step stopped at a page
    // end or could not go on; out: the line the next step starts from.
    [[nodiscard]] int FlowStep(CAAreaLayout& area, int32_t line, int32_t end, int32_t& out);
    // FlowStep, then the flow flags are cleared.
    [[nodiscard]] int FlowStepAndRefresh(CAAreaLayout& area, int32_t line, int32_t end, int32_t& out);
    // The layout cursor of the area's line table, made and bound on first use; null when it
    // cannot be made.
    class CALayoutCursor* GetLayoutCursor(CAAreaLayout& area);
    // 1 when the main text is laid out to its end.
    int IsMainTextComplete() const;

    // -- re-pagination and layout on demand (repagination.cpp, pagination_reset.cpp) --
    // Paginates forward from the restart page until an object with the key exists; null when
    // none does once the text is laid out to its end.
    CALayoutObject* LayoutUntilObject(const CALayoutKey& key);
    // The same until a box holds line n of the area.
    CALayoutObject* LayoutUntilLine(CAAreaLayout& area, int32_t n);
    // Paginates to the end of the text: 1.
    int LayoutAll();
    // The first page from which forward pagination must run again.
    int32_t FindRestartPage() const;
    // The lowest page from 0 to pageCount holding an object with the key; -1 none.
    int32_t FindPageOfObject(const CALayoutKey& key) const;
    // RecheckPaper for the paper holding line n of the main area; 0 for other areas.
    int RecheckPaperOfLine(CAAreaLayout& area, int32_t n, const CAEditedLines* edited = nullptr);
    // Lays out again every page of a paper whose first line is flagged: 1, or 0 when there was
    // nothing to do or the last page failed. With the lines an edit changed, only those and
    // what they reach are built again.
    int RecheckPaper(int32_t paper, const CAEditedLines* edited = nullptr);
    // Lays page g out again from its own first line. When it ends where the next page began
    // before, the pages after it stand as they are; otherwise they are dropped and the flow
    // goes on from the next page. 1, or 0 when the page could not be laid out. With the lines
    // an edit changed, the page's other lines keep their build where they still stand as it
    // left them.
    int RelayoutPage(int32_t page, const CAEditedLines* edited = nullptr);
    // Records a new last line on the page and on its last body column.
    int SetPageLastLine(int32_t page, int32_t n);
    // Clears the re-layout flag from line n to the end of the area, and keepPageFlags.
    void ClearRelayoutFlags(CAAreaLayout& area, int32_t n);
    // The text of an area changed: count units inserted (> 0) or removed (< 0) at position.
    // The later lines take the shift, the changed line is marked as edited, and the line from
    // which the change can reach and the first line of its paper are flagged for re-layout;
    // nothing is laid out here.
    void NoteTextChanged(CAAreaLayout& area, int32_t position, int32_t count);
    // Flags line n of the area and the first line of the paper that shows it for re-layout:
    // an edit changed the line, and the paper is laid out again when it is next asked for.
    void FlagLineForRelayout(CAAreaLayout& area, int32_t n);
    // The records of the area's text from position `first` to `last` changed (no unit went in
    // or out): every laid-out line that holds one is flagged for re-layout, with the first line
    // of each paper that shows one, so that each paper is laid out again when it is next asked
    // for; nothing is laid out here. The first and last line flagged; Last -1 when no laid-out
    // line holds the range.
    CAEditedLines FlagLinesOfRange(CAAreaLayout& area, int32_t first, int32_t last);
    // After an edit at a position of the main text that NoteTextChanged was told of: lays out
    // again the papers of the changed line and of the line before it, building only the lines
    // the edit changed and what they reach; nothing when both were laid out again since.
    void RelayoutEditAt(int32_t position);
    // The follower of undone and redone changes of the main text (replayed_text_edits.h), which
    // the document model registers with its text stores.
    CAReplayedTextEdits& ReplayedEdits() { return replayedEdits_; }
    // Forgets the pagination, keeping the records for reuse, and lays out until page t exists.
    int ResetLayout(int32_t page);
    // Frees every paper, page, object, cursor and area layout of the pagination: 1.
    int ClearPagination();
    // Removes the page records after page g that are not set up: 1 when any went, else 0.
    int DropStalePagesAfter(int32_t page);
    // LayoutPapersTo (n, without force) for every laid-out paper, last first: 1.
    int RefreshAllPapers();
    // The last laid-out page that holds the last line of the main text; -1 none.
    int32_t GetLastTextPage();
    int32_t LayoutAllAndGetLastTextPage();
    // GetLastTextPage when the main text is laid out to its end, else -1.
    int32_t GetLastTextPageIfComplete();
    // The draft offset of the page's first line in the body (selector 0) or the footnote text
    // (1); 0x7FFFFFFF for a negative page, another selector or a page that cannot be laid out.
    int32_t GetPageStartOffset(int32_t page, int32_t selector);
    // The page at a draft offset given relative to the draft top of page `page`'s first line;
    // the offset is made relative to the page answered. 0, with the offset left absolute, when
    // the walk passes the last laid-out page; page 0 when it passes the first.
    int32_t PageAtFlowOffset(int32_t page, int32_t& offset);
    // A re-flow the undo journal keeps: the box of the key's kind and number, from the line,
    // with the end argument. In the journal it is seven words: the key's five, the line, the end.
    struct CAFlowRecord {
        CALayoutKey Key;
        int32_t FromLine = 0;
        int32_t End = -1;

        using Words = std::array<int32_t, 7>;
        static CAFlowRecord FromWords(const Words& words) {
            return {{words[0], words[1], words[2], words[3], words[4]}, words[5], words[6]};
        }
        Words ToWords() const { return {Key.Kind, Key.Number, Key.Extra1, Key.Extra2, Key.Extra3, FromLine, End}; }
    };
    // An undo step re-flows what this flow re-flowed: unless the area is laid out to its last
    // line and `from` is not before its last laid-out line, the journal keeps {key, from, to}
    // for the current step, widened with the range kept for the same kind and number (the lower
    // start; the end -1 when either is, else the larger).
    void NoteFlowRange(const CALayoutKey& key, const CAAreaLayout& area, int32_t from, int32_t to);
    // Lays the record's area out again from its line (a line a box starts at: from the line
    // before it) with its end argument; the line the flow started from is written back. Nothing
    // when no laid-out page shows the key or its area has no box for the line.
    void ReflowAfterUndo(CAFlowRecord& record);
    // Toggles the break value (0 and 1) of every paper from the paper of page `first` to that of
    // page `end` whose record exists, and notes for the undo step a re-flow to the page's end from
    // page `first`'s first main-text line. A page that is not set up, or whose first line no box
    // shows, notes nothing; its papers are toggled all the same. The panes take their extents
    // from the layout whenever they ask.
    void FlipPaperBreakValues(int32_t first, int32_t end);
    // Clears the checked flag of every laid-out paper.
    void UncheckAllPapers();
    // Sets bit 0 of the flow flags for modes 0 and 1.
    void MarkFlowForMode(int32_t mode);

    // How much the pagination laid out since the counters were last reset.
    struct CAFlowCounters {
        int64_t PagesSetUp = 0;        // pages set up, new or again
        int32_t LowestPageSetUp = -1;  // the lowest of them; -1 none
        int64_t LinesBuilt = 0;
    };
    const CAFlowCounters& GetFlowCounters() const { return flowCounters_; }
    void ResetFlowCounters() { flowCounters_ = CAFlowCounters{}; }

private:
    friend class CALayoutCursor;
    // The first page of the parity run of the style that holds the page.
    int32_t FirstPageOfParityRun(int32_t page, int32_t style) const;
    // The common part of SetUpPage and SetUpPageInFlow: the record made or renewed, its lists
    // there; null when the record cannot be made.
    CALayoutPage* PreparePageRecord(int32_t paper, int32_t page, bool inFlow);
    // The page root of the page, found or made, with the body rectangle.
    CALayoutObject* PreparePageRoot(int32_t page);
    // The columns of the root for the style.
    [[nodiscard]] int MakeColumns(CALayoutObject& root, int32_t style);
    // The page is full: the flow goes on on the next page that is not skipped, on this paper
    // or a new one.
    void ContinueOnNextPage(int32_t page);
    // The forward driver: when searchAll finds nothing on the laid-out pages, paginates from
    // the restart page, one flow step at a time, until searchPage finds the object on the page
    // the step filled or the text is laid out to its end.
    template <class SearchAll, class SearchPage>
    CALayoutObject* PaginateUntil(SearchAll&& searchAll, SearchPage&& searchPage);
    // The line a flow step in a body column starts from: the column's first line, or the line
    // before it when the box before it (same style and columns, not ended by a page break) has
    // room for both.
    int32_t KeepTogetherStart(CAAreaLayout& area, const CALayoutObject& box);
    // The draft top of the page's first line in the area.
    int32_t DraftTopOfPage(CAAreaLayout& area, int32_t page);
    // Cursors standing on a box of the subtree (about to be deleted) forget it.
    void ForgetCursorsIn(const CALayoutObject& subtree);
    // Deletes the objects of a page's three lists.
    void ClearPageObjects(CALayoutPage& page);
    // Removes the page records after page g (pages no longer reached by the text).
    void DropPagesAfter(int32_t page);
    struct CursorDelete {
        void operator()(class CALayoutCursor* cursor) const;
    };
    struct PaperRecheckHook final : IPaperRecheck {
        explicit PaperRecheckHook(CALayoutManager& owner) : manager(owner) {}
        int RecheckPaperOfLine(CAAreaLayout& area, int32_t line) override { return manager.RecheckPaperOfLine(area, line); }
        CALayoutManager& manager;
    };
    std::vector<std::unique_ptr<class CALayoutCursor, CursorDelete>> cursors_;
    PaperRecheckHook paperRecheckHook_{*this};
    CAReplayedTextEdits replayedEdits_{*this};
    CAFlowCounters flowCounters_;
    CAKeptBuilds keptBuilds_;
    // After a page was laid out again: the builds past the laid-out lines through `through`
    // stand for the flow that follows (-1: none). Changed lines among them are flagged.
    void KeepBuildsPast(const CAEditedLines& changed, int32_t through);
    void ForgetKeptBuilds() { keptBuilds_ = CAKeptBuilds{}; }
    // Whether a flow step of the area places the kept builds: the main area, builds kept past
    // its laid-out lines, and the text unchanged since.
    bool HasKeptBuilds(const CAAreaLayout& area) const;

    CALayoutObject* flowBox_ = nullptr;    // the box that held the start line of the flow step
    CAAreaLayout* flowArea_ = nullptr;     // its area layout
    int32_t flowStartLine_ = 0;
    int32_t flowPage_ = 0;
    CALayoutKey flowKey_;
    int32_t flowEndLine_ = 0;
    // Kept per document (the flow's footnote words): a copy of the footnote count of the
    // document's footnote settings, and the footnote-unchanged word.
    int32_t lastFootnoteLayoutValue_ = 0;
    int32_t footnoteUnchanged_ = 0;
    int32_t restartRequest_ = 0;
    int32_t restartCode_ = 0;
    int32_t restartLine_ = 0;
    int32_t restartMark_ = 0;
    int32_t passCounter_ = 0;
    int32_t placementMode_ = 0;
    int32_t placementIndex_ = 0;
    int32_t firstLayout_ = 0;
    int32_t pendingValue_ = 0;
    uint32_t flowFlags_ = 0;
    CAAreaLayout* footnoteArea_ = nullptr;  // the footnote text's area layout, made on first use
    // ---- end of line flow and re-pagination ----

    // ---- Searches, layout interfaces and page queries ----
public:
    // Searches over the laid-out pages (layout_manager_find.cpp); pages that are not set up are
    // passed over and nothing is laid out.
    // The object with the key on the page: its main list, then its first list; null when none.
    CALayoutObject* FindObjectOnPage(int32_t page, const CALayoutKey& key) const;
    CALayoutObject* FindObjectOnPageByKindAndNumber(int32_t page, int32_t kind, int32_t number) const;
    // The first object with the key on pages 0 to pageCount.
    CALayoutObject* FindObject(const CALayoutKey& key) const;
    // The box of the area that shows line n on the page; null when the page has no objects.
    CALayoutObject* FindObjectForLineOnPage(int32_t page, const CAAreaLayout* area, int32_t n) const;
    // The box that shows line n of the area (-2: any box of the area); null when none.
    CALayoutObject* FindObjectForLine(const CAAreaLayout* area, int32_t n) const;
    // The first box of the area for line n among the parked objects, then on every page.
    CALayoutObject* FindObjectForLineAnywhere(const CAAreaLayout* area, int32_t n) const;
    // The page that shows line n: for the main text found by the pages' line ranges, pageCount
    // when the line lies beyond the laid-out pages; for other areas -1 when no page shows it.
    int32_t FindPageOfLine(const CAAreaLayout* area, int32_t n) const;
    // The page when one of its objects shows line n of the area, else -1.
    int32_t PageHoldsLine(int32_t page, const CAAreaLayout* area, int32_t n) const;
    // The page whose first or main list holds the object's top object; -1 when none.
    int32_t GetPageOfObject(const CALayoutObject* object) const;
    // The first (last) main-text line that a page shows; -1 when it cannot be told.
    int32_t FirstLineOfPage(int32_t page) const;
    int32_t LastLineOfPage(int32_t page) const;
    // The box of the area that shows line n and its page: of the laid-out pages that hold the
    // line the last one, so that the page being laid out answers first; {null, -1} when none
    // does. The main text is looked up through the pages' line ranges.
    CALayoutBoxOnPage FindLatestBoxOfLine(const CAAreaLayout* area, int32_t n) const;
    // The page root of the page's main list, set up or not; null when there is none.
    CALayoutObject* GetPageRoot(int32_t page) const;
    // The first main-text line as the record of a set-up page gives it; -1 otherwise.
    int32_t PageRecordFirstLine(int32_t page) const;

    // The searches that lay out as far as they need (layout_manager_ensure.cpp).
    // Lays out papers until the page exists or the text ends: 1, or the pagination's failure.
    int LayoutPagesTo(int32_t page);
    // The area layout of the text store with the identifier on the laid-out pages; when there is
    // none the whole document is laid out once and the pages asked again. Null when none.
    CAAreaLayout* GetAreaLayoutById(int32_t id);
    // Lays out as much as line n of the area needs to be laid out on its page, as one pass of
    // the pagination: 1 laid out, 0 not reachable, -1 failure.
    int EnsureLineLaidOut(CAAreaLayout& area, int32_t n);

    // Hit testing (layout_hit_test.cpp). Points are in paper coordinates.
    // 1 when the object's rectangle (an embedded-object frame's widened by 100) holds the point
    // and, for a frame box, its frame's own test of its shape hits it.
    int HitTest(const CALayoutObject& object, int32_t x, int32_t y) const;
    // For a frame box, 1 when its frame's own test (its border, the outline its text follows)
    // hits the point; 1 for any other object and a frame the frame table does not hold.
    int HitsFrameShape(const CALayoutObject& object, int32_t x, int32_t y) const;
    // Ruled-line boxes, figure frames and the header or footer box of area 0.
    static int IsNotSelectable(const CALayoutObject& object);
    // The deepest selectable object of the subtree under the point; null when the object itself
    // is not hit.
    CALayoutObject* DeepestObjectAt(CALayoutObject& object, int32_t x, int32_t y) const;
    // The hit of the last object of the page's main list that is hit; null when none.
    CALayoutObject* TopObjectAt(int32_t page, int32_t x, int32_t y) const;
    // The page of the paper whose rectangle holds the point; -1 when none.
    int32_t FindPageOfPaperAtPoint(int32_t paper, int32_t x, int32_t y);
    // Where the body starts on the page along the lines, never negative; 0 without a style.
    int32_t BodyOffset(int32_t page);
    // The object context of an editing engine, which owns it. Memory shortage raises.
    std::unique_ptr<CALayoutObjectContext> CreateObjectContext();

    // Page queries (page_queries.cpp).
    // The body column under the point (a point off the page root is taken to its nearest edge);
    // the root's first child when no column is hit; null without a page root.
    CALayoutObject* HitTestPage(int32_t page, int32_t x, int32_t y) const;
    // The deepest layout-box, embedded-object or merge-field frame box under the point, the
    // main list searched from its last object first, then the first list.
    CALayoutObject* FindFrameAtPoint(int32_t page, int32_t x, int32_t y) const;
    CALayoutObject* FindObjectByAreaIdOnPage(int32_t page, int32_t areaId) const;
    // 1 with the inner rectangle of the object of the kind and number on the page, else 0.
    [[nodiscard]] int GetObjectInnerRectOnPage(int32_t page, int32_t kind, int32_t number, CALayoutRect& out) const;
    // The box's first line that is no object line kept with the lines after it; its first line
    // when there is none.
    int32_t GetFirstPlainLine(const CALayoutObject& box) const;
    // 0 when the box's last line ends at a page or paper break before the point along the
    // block axis; else 1 (0 without an area).
    int LineReachesPoint(const CALayoutObject& box, int32_t x, int32_t y) const;
    // The line holding a text position and its doubled pitch.
    struct LinePitch {
        int32_t Line = 0;
        int32_t DoublePitch = 0;
    };
    // The area is the main text for key kind 2, the footnote text for 3, else that of the object
    // with the key: 1; 0 without an area; -1 without an object.
    int GetLineAndPitchAt(const CALayoutKey& key, int32_t position, LinePitch& out);
    int IsLineInMultiColumnBox(int32_t line) const;
    // The break state and value of a paper, or of the paper of a page; 0 without a record.
    int32_t GetPaperBreakState(int32_t paper) const;
    int32_t GetPaperBreakValue(int32_t paper) const;
    int32_t GetPageBreakState(int32_t page) const;
    int32_t GetPageBreakValue(int32_t page) const;
    int IsPaperBreakState2(int32_t paper) const;
    int IsPageBreakState1(int32_t page) const;
    int IsPageBreakState2(int32_t page) const;
    int IsLinePaperBreakState1(const CAAreaLayout* area, int32_t line) const;
    int IsLinePaperBreakState2(const CAAreaLayout* area, int32_t line) const;
    // The nearest paper at or before the paper (of the page) that starts after a break; -1.
    int32_t FindBreakPaper(int32_t paper) const;
    int32_t FindBreakPaperOfPage(int32_t page) const;
    int GetPaperParity(int32_t paper) const;
    int IsSecondHalfPage(int32_t page) const;
    // Block-axis reference positions of the line of a line rectangle record for the paragraph
    // cursor: the middle of its text, and the middle of the clearance below it.
    int32_t GetLineTextMiddle(CAAreaLayout& area, const CALineRect& rect, int32_t draft) const;
    int32_t GetLineLowerMiddle(CAAreaLayout& area, const CALineRect& rect, int32_t draft) const;

    // Layout interfaces (layout_manager_interfaces.cpp).
    // An interface for one walk of the paper; null when memory runs out.
    std::unique_ptr<CALayoutInterface> CreateInterface(int32_t paper, int32_t betweenLine);
    // A draft interface over the band (draft coordinates) of the area (0 main text, 1 footnote
    // text), its page walk starting at the page and, when asked, stopping at the band's
    // ruled-line objects after its pages; null without a band or when memory runs out.
    std::unique_ptr<CALayoutDraftInterface> CreateDraftInterface(const CALayoutRect* clip, int32_t startPage,
                                                                 int16_t areaId, bool visitDiagrams = false);
    // The character height (width) of a line, through the cache while an interface exists.
    int32_t GetLineCharHeight(CAAreaLayout& area, int32_t line);
    int32_t GetLineCharWidth(CAAreaLayout& area, int32_t line);
    // Y + SpaceBefore + Height of the line less half its character height; 0 for no line.
    int32_t GetLineCentre(CAAreaLayout& area, int32_t line);
    void SwitchLineCacheOn();
    void SwitchLineCacheOff();

private:
    friend class CALayoutCommonInterface;
    friend class CALayoutInterface;
    friend class CALayoutObjectContext;
    // The page record when it is set up, else null.
    const CALayoutPage* SetUpPageRecord(int32_t page) const;
    // FindLatestBoxOfLine for the main text through the pages' line ranges; {null, -1} when the
    // page that the ranges give does not hold the line (every page is then searched).
    CALayoutBoxOnPage FindLatestMainBoxOfLine(int32_t n) const;
    CALineMetricsEntry LineMetricsOf(CAAreaLayout& area, int32_t line);
    CAAreaLayout* FindAreaLayoutById(int32_t id) const;
    // The body of EnsureLineLaidOut, which opens and ends a pass around it.
    int EnsureLineLaidOutInPass(CAAreaLayout& area, int32_t n);
    // The parts of EnsureLineLaidOut: a frame's text, pages known only by their line ranges,
    // and the main text flowed on from the last laid-out page.
    int EnsureFrameLine(CAAreaLayout& area, int32_t n);
    int EnsureLineOfMarkedPage(int32_t n);
    int FlowMainTextTo(CAAreaLayout& area, int32_t n, int32_t laidOut);
    // ---- end of searches, layout interfaces and page queries ----

    // ---- Frames in the page layout ----
public:
    // Frame boxes (frame_boxes.cpp). A frame box is named {box kind, frame, 0, 0, 0}; frame
    // kind 0 gives box kind 7, 1 kind 6, 2 kind 4, 3 kind 8, 4 kind 13.
    // The box kind of the frame's kind; 0 for a frame the table does not hold.
    int32_t FrameBoxKind(int32_t frame) const;
    // The key with its kind filled from its number (the frame).
    CALayoutKey MakeFrameKey(const CALayoutKey& key) const;
    CALayoutKey MakeFrameKey(int32_t frame) const;
    // The frame's box on pages 0 to pageCount; null when none.
    CALayoutObject* FindFrameObject(int32_t frame) const;
    // The box with the key in every page record (first list, then main list), then among the
    // parked objects; null when none.
    CALayoutObject* FindFrameObjectAnywhere(const CALayoutKey& key) const;
    // The frame's box (FindFrameObject); the frame becomes the next one of its chain, -1 at the
    // chain's end.
    CALayoutObject* FindFrameObjectAndStep(int32_t& frame) const;
    // A new frame box of the key's kind with its text area (or the chain's), attached to the
    // anchor box or the page; null when the box or its area cannot be made.
    CALayoutObject* CreateFrameObject(const CALayoutKey& key, CALayoutObject* anchor, int32_t page);
    // Inserts a detached box into the list of its layer: the page's first or main list for a
    // type-2 frame, else the anchor's attached or children list. The box as placed; null when
    // there is no such list (no page record, no anchor).
    CALayoutObject* AttachFrameObject(std::unique_ptr<CALayoutObject> box, int32_t frame, CALayoutObject* anchor,
                                      int32_t page);
    // Inserts the box at its place in the list: type-0 frame boxes first, each group by
    // ascending order value, after equal values; objects that are no frame boxes are passed
    // over. The box as placed.
    CALayoutObject* InsertFrameByOrder(std::unique_ptr<CALayoutObject> box, CALayoutObjectList& list,
                                       CALayoutObject* parent);
    // A box for the key standing on no page: the parking rectangle, the area and line, placed
    // by nobody yet, appended to the list. Null when it cannot be made.
    CALayoutObject* NewParkedFrameObject(const CALayoutKey& key, const CAAreaKey& areaKey, CAAreaLayout* area,
                                         int32_t line, CALayoutObjectList& list);
    // Moves the box to the head of the parked objects and tells the frame table that the frame
    // stands on no page: 1, or 0 when no list holds the box.
    int ParkFrameObject(CALayoutObject& box);
    void ParkFrame(int32_t frame);
    // Moves the box from the source list to the head of the target: 1, or 0 when the source
    // list does not hold it.
    int MoveObjectToList(CALayoutObjectList& target, CALayoutObjectList& source, CALayoutObject& box);
    // Forgets and deletes a frame's area layout: 1, or 0 when the manager does not hold it.
    int DeleteFrameArea(CAAreaLayout* area);
    // {-100000, 0, width - 100000, height}: far left of any paper.
    CALayoutRect ParkingRect(int32_t frame) const;

    // Placement (frame_placement.cpp).
    // Creates or moves the frame's box into the anchor box (or page g for type 2) and gives it
    // its rectangle: 1 placed, 0 not placed (no box, or a type-1 frame that passes the body's
    // end below its anchor line and was parked).
    int PlaceTextFrame(int32_t frame, CALayoutObject* anchor, int32_t page, int32_t line, int32_t x, int32_t y,
                       int32_t position);
    // A page frame took a new place on the page while the flow placed it at its anchor line:
    // the lines of the page before that line were built without it there, so the page's paper
    // is flagged for re-layout and flows around it when it is next asked for (every column of
    // the page, as around a page frame placed when the page was set up).
    void FlagPageBeforePageFrame(int32_t page, int32_t line);
    // Computes and sets the box's rectangle and reports it to the frame table.
    void PlaceFrameRect(CALayoutObject& box, CALayoutObject* anchor, int32_t page, int32_t x, int32_t y);
    // The rectangle PlaceFrameRect gives the box (in its parent's inner coordinates), and
    // whether it stands in vertical writing; changes nothing.
    CALayoutRect ComputeFrameRect(const CALayoutObject& box, CALayoutObject* anchor, int32_t page, int32_t x,
                                  int32_t y, bool& vertical);
    // An in-line frame's rectangle moved to the top of its anchor line in the anchor box.
    static void FollowAnchorLineTop(CALayoutRect& rect, const CALayoutObject& anchor, const CALayoutLine& line);
    // An in-line (type-0) frame inside a box stands where the items of its anchor line put it:
    // that line's items are loaded and, when the frame's place in it changed, the box moves
    // there (redrawn and reported). Nothing for other frames or a line not laid out, and
    // nothing read again while the box stands where it was settled from the same line.
    void SettleInLineFrame(CALayoutObject& box);
    void ReportFrameRect(const CALayoutKey& key, const CALayoutObject* anchor, int32_t page, const CALayoutRect& rect);
    // Moves the frame's box on the current page to the position the line building gave: 1, or
    // 0 when the page holds no box of the frame.
    int SetFrameBoxPosition(int32_t frame, int32_t x, int32_t y);
    // Draws the frame's box again where it stands and gives it its rectangle anew from the
    // frame's settings (its anchor line kept): 1, or 0 when the frame has no box on the pages.
    int RefreshFrame(int32_t frame);
    // RefreshFrame for each frame: 1, or 0 at the first frame without a box (those before it
    // placed again).
    int ReplaceFrames(const int32_t* frames, int32_t count);
    // Asks the installed redraw to draw the rectangle of the paper again (nothing without one).
    void InvalidatePaperRect(int32_t paper, const CALayoutRect& rect);
    void InvalidateObjectOnItsPage(const CALayoutObject& box);
    void SetPaperRedraw(IPaperRedraw* redraw) { paperRedraw_ = redraw; }

    // Text chains (frame_chains.cpp).
    // Gives every box of the frame's chain from this box on the box's area and its line range
    // and lays their text out: 1.
    int RelinkFrameChain(CALayoutObject& box, int32_t relayout);
    // Lays out the box's lines from its first line into it: its last line + 1, or -1 without an
    // area or lines.
    int32_t LayoutBoxText(CALayoutObject& box, int32_t relayout);
    // Creates the missing boxes of the chain up to the frame: the frame's box, or null.
    CALayoutObject* CreateChainUpTo(int32_t frame, int32_t page);
    // The next box of the frame's chain takes the shared area from nextLine on.
    void ContinueChainInNextBox(int32_t frame);
    // Makes the frame's chain known to the layout after it was added or changed: 1, or 0 when a
    // box or area cannot be made.
    int AddFrame(int32_t frame);
    // Takes the frame's boxes out of the layout: 1, or 0 when the frame has no box.
    int RemoveFrame(int32_t frame);

    // Order, layers and queries (frame_queries.cpp).
    int32_t GetFramePage(int32_t frame) const;
    // The absolute rectangle of the frame's box: 1, or 0 (out unchanged) without a frame box.
    // The frame box's absolute rectangle, an in-line frame's first settled in its anchor line
    // (SettleInLineFrame): 1, or 0 without a frame box.
    [[nodiscard]] int GetFrameRect(int32_t frame, CALayoutRect& out) const;
    // The same without settling (the flow asks it while it places the frames of a line).
    [[nodiscard]] int GetFrameBoxRect(int32_t frame, CALayoutRect& out) const;
    [[nodiscard]] int GetFrameRectOnPage(int32_t page, int32_t frame, CALayoutRect& out) const;
    // The text box that holds the frame's anchor line: 1 with its key, else 0.
    [[nodiscard]] int GetFrameAnchorBox(int32_t frame, int32_t& line, CALayoutKey& key) const;
    // The anchor box, its area, the anchor line and the anchor's offset along it (the line's
    // items loaded): 1, or 0 without a frame box, an anchor box with an area, or a laid-out
    // anchor line whose items load, and while papers are added.
    [[nodiscard]] int GetFrameAnchorPlace(int32_t frame, CAFrameAnchorPlace& out) const;
    int IsFramePlaced(int32_t frame);
    // 1 when b's box is a's box or one of its ancestors (a and b different frames).
    int IsFrameInside(int32_t a, int32_t b);
    int AreFramesInSameContainer(int32_t a, int32_t b) const;
    // The next frame box in the frame box's list, toward the head (direction 0) or the tail
    // (1), that overlaps it: 1 with its frame; 0 with -1 at the list's end.
    int FindOverlappingFrame(int32_t frame, int32_t direction, int32_t& out, int32_t anyKind) const;
    // Moves the frame's box to the list of the other layer.
    void SwitchFrameLayer(int32_t frame);
    // Sorts the boxes of the frames into their lists again: 1, or 0 (nothing moved) when one
    // has no box.
    int ReorderFrames(const int32_t* frames, int32_t count);
    // The frame areas: every area layout made for frame texts.
    const std::vector<CAAreaLayout*>& GetFrameAreas() const { return frameAreas_; }

private:
    // The box that holds a frame box's anchor line: its parent, or for a box on its page the
    // page's column whose lines hold it; null when there is none.
    const CALayoutObject* AnchorBoxOf(const CALayoutObject& box) const;
    // What the layout reads of the frame table (frame_boxes.cpp); the answers for a frame the
    // table does not hold are those of a type-1 frame behind the text, order 0, in no chain.
    int32_t FrameType(int32_t frame) const;
    int32_t FrameOrder(int32_t frame) const;
    bool IsFrameInFront(int32_t frame) const;
    // The next (previous) frame of the chain: true with the frame replaced, false at the end.
    bool StepToNextFrame(int32_t& frame) const;
    bool StepToPrevFrame(int32_t& frame) const;
    CFramePlacementSettings FrameSettings(int32_t frame) const;
    // The frame's width and height, each held to 0..CFrameGeometry::kMaxExtent.
    FrameBoxSize FrameSize(int32_t frame) const;
    int32_t FrameTypeOf(const CALayoutObject& box) const { return FrameType(box.GetKey().Number); }
    static bool ShowsFrameText(int32_t boxKind) {
        return boxKind == layout_kind::kLayoutBoxFrame || boxKind == layout_kind::kMergeFieldFrame;
    }
    // The list a frame box hangs in for the frame's type and layer, with the parent it gets
    // there; null when there is none (no page record, or no anchor box for types 0 and 1).
    CALayoutObjectList* FrameListFor(int32_t frame, CALayoutObject* anchor, int32_t page, CALayoutObject*& parent);
    // Every object of the box's attached and children lists to the head of the parked objects;
    // ruled-line boxes among them are deleted instead.
    void ParkContents(CALayoutObject& box);
    // Takes the box out of its list and deletes it (cursors standing in it forget it).
    void DeleteFrameBox(CALayoutObject& box);
    // The box, and the boxes it hangs in up to the first box not placed by the flow.
    static CALayoutObject* FrameRootOf(CALayoutObject* box);
    // Page 0's main list, laid out first when it is not; null when it cannot be.
    CALayoutObjectList* PageZeroList();
    // Whether the box stands in the parked objects.
    bool IsParked(const CALayoutObject& box) const;
    // A new area layout for a frame text, kept in the frame areas; null when it cannot be made.
    CAAreaLayout* CreateFrameArea();
    // The head of the chain that holds the frame.
    int32_t ChainHead(int32_t frame) const;
    // The area layout of the box detached; deleted when no box shows it any more.
    void ReleaseFrameArea(CALayoutObject& box);
    // Deletes the frame area when no box shows it any more (nothing for null).
    void DeleteFrameAreaIfUnused(CAAreaLayout* area);
    IPaperRedraw* paperRedraw_ = nullptr;
    // ---- end of frames in the page layout ----

    // ---- Layout marks (layout_mark_streams.cpp) ----
public:
    // The start that stored marks are read onto: the pagination cleared, then paper 0 laid out
    // and every page record after page 0 dropped, so that page 0 alone carries objects. 1, or 0
    // when paper 0 cannot be laid out (the pagination is left cleared).
    [[nodiscard]] int StartPaginationForMarks();
    // ---- end of layout marks ----

    // ---- Ruled-line boxes (keisen_boxes.cpp) ----
public:
    // The ruled-line boxes (kind 11, attached to a text box) of every ruled-line object whose
    // anchors fall into the box's lines: key {11, the object's number in the document's
    // ruled-line table}, the rectangle from the start anchor to the end anchor in the box's
    // coordinates (an end above its start swapped and the stored object normalised). Build: 1
    // (no ruled-line objects included), 0 for a box without lines or a failed search.
    [[nodiscard]] int BuildRuledLineBoxes(CALayoutObject& box);
    // Removes and deletes the box's ruled-line boxes.
    void DeleteRuledLineBoxes(CALayoutObject& box);
    // Deletes and, while the box's first line is laid out, builds them again: 0 when the box
    // has no laid-out line, else 1. journal: the rebuild is recorded for undo first (the layout
    // change and the box's key, keisen_box_undo.h) and every paper is to be checked again.
    [[nodiscard]] int RebuildRuledLineBoxes(CALayoutObject& box, bool journal = false);
    // Whether line n of the area is laid out: below the last laid-out line of a completely
    // laid-out table, else not above it.
    int IsLineLaidOut(const CAAreaLayout& area, int32_t n) const;
    // After the flow filled a page: the boxes of the page root's body columns and layout-box
    // frames (up to the first whose first line is not laid out) and of the page's footnote
    // boxes, for documents that hold ruled-line objects.
    void RefreshRuledLineBoxes(int32_t page);

private:
    CARuledLineBoxUndo ruledLineBoxUndo_{*this};
    // ---- end of ruled-line boxes ----

    // ---- Ruled-table fit checks (table_fit_checks.cpp over table_fit_rules.h) ----
public:
    // Before a change of the character grid: every table line the change touches is tested
    // against the grid it would produce. 0: a row would no longer fit, the change must be
    // refused; 1: it may go ahead, the touched rows re-fitted to the new characters per line.
    // The main-text lines first to last with the settings in force.
    [[nodiscard]] int CheckMainLines(int32_t first, int32_t last);
    // The lines of every page of a page-layout style (0: every page) with the record applied
    // to the style; the second with the document's page layout replaced by the record.
    [[nodiscard]] int CheckPageStyleChange(int32_t style, const CPageLayoutStyle& record);
    [[nodiscard]] int CheckDocPageLayoutChange(const CDocPageLayout& record);
    // The main-text lines first to last with the record applied to their pages' style.
    [[nodiscard]] int CheckMainLinesWithRecord(int32_t first, int32_t last, const CPageLayoutStyle& record);
    // The lines of the layout-box frame's box {4, frame} in a frame width x height of its own
    // (its insets taken off): 0 when the frame has no box.
    [[nodiscard]] int CheckFrameResize(int32_t frame, int32_t width, int32_t height);
    // Every line of every area whose paragraph names the style, the style read as the record.
    [[nodiscard]] int CheckStyleItemChange(int32_t style, const CTextLayoutStyle& record);
    // Lines first to last of an area: their paragraphs with the paragraph style value (the
    // style id), with the attribute entries given (a key without values removed; the second
    // set after the first), or without entries of their own.
    [[nodiscard]] int CheckParagraphValue(CAAreaLayout& area, int32_t first, int32_t last, int32_t value);
    [[nodiscard]] int CheckParagraphAttributes(CAAreaLayout& area, int32_t first, int32_t last,
                                               const ParagraphTrial& attributes, const ParagraphTrial& more);
    [[nodiscard]] int CheckParagraphs(CAAreaLayout& area, int32_t first, int32_t last);
    [[nodiscard]] int CheckParagraphAttributeSet(CAAreaLayout& area, int32_t first, int32_t last,
                                                 const ParagraphTrial& attributes);
    // The width of one column of a box: for body, footnote and footnote-area boxes (kinds 2,
    // 3, 17) the page body's inline extent shared by the context's column set-up of gaps + 1
    // columns as the page lays them out; 0 for any other kind.
    int32_t GetColumnWidth(CTextAreaContext& context, int32_t boxKind, int32_t page, int32_t gaps);
    // The full-width positions the table row of line n takes (its grid item read through the
    // context's text); -1 when it cannot be counted.
    int32_t CountLineCells(CTextAreaContext& context, const CAAreaLayout& area, int32_t n);
    // The width that half positions take on the context's grid.
    int32_t GetWidthForCells(CTextAreaContext& context, int32_t halfPositions);

private:
    // The lines of a check: main-text lines first to last on pages of a style (-1 any), and the
    // footnote boxes on those pages: every one, or those whose references stand on the lines.
    struct TableFitScope {
        int32_t First = 0;
        int32_t Last = INT32_MAX;
        int32_t Style = -1;
        bool EveryFootnote = false;
    };
    using TableFitSetting = void (*)(CTextAreaContext& trial, const void* setting);
    // The rows a fit pass found to re-fit in one area: {position, characters per line}.
    struct TableFitAreaRows {
        CAAreaKey Area;
        std::vector<std::pair<int32_t, int32_t>> Rows;
    };
    // The rows of every area a fit pass went through.
    struct TableFitRows {
        std::vector<TableFitAreaRows> Areas;
        std::vector<std::pair<int32_t, int32_t>>& For(const CAAreaKey& area);
    };
    // The fit pass over the scope's lines, the setting tried on the trial context: refused,
    // untouched or fits; the rows to re-fit are added to rows. The footnote boxes of the pages
    // walked are tested too: for a style every one, else those anchored on the scope's lines.
    int RunTableFitPass(const TableFitScope& scope, TableFitSetting apply, const void* setting, TableFitRows& rows);
    // Lines first to last of a box by the fit rule, both contexts made for the box's area on
    // the page and the setting tried, the trial's line length the box's column width (a body
    // column) or its own width (a footnote box): refused, untouched or fits. Footnote lines
    // take the count test after a passed width test.
    int FitBoxLines(const CALayoutObject& box, int32_t page, int32_t first, int32_t last, TableFitSetting apply,
                    const void* setting, TableFitRows& rows, int32_t width = -1);
    // The fit pass over lines first to last of an area, box by box where they are shown. A
    // line shown nowhere refuses the change when it crosses cells and boxless refuses, else it
    // is passed over (it is laid out afresh when it is shown).
    int RunAreaFitPass(CAAreaLayout& area, int32_t first, int32_t last, TableFitSetting apply, const void* setting,
                       bool boxlessRefuses, TableFitRows& rows);
    // CheckTableFit's verdict over any fit pass.
    int DecideTableFit(const std::function<int(TableFitRows&)>& pass);
    // The inline extent of a box (a body column of several columns: of its page root).
    int32_t GetBoxWidth(const CALayoutObject& box, int32_t page);
    // The footnote boxes of the page (the footnote text and its area boxes) by the fit rule.
    int FitPageFootnotes(int32_t page, const TableFitScope& scope, TableFitSetting apply, const void* setting,
                         TableFitRows& rows);
    // The fit pass, then the rows it found re-fitted when table lines are touched: 1 go ahead,
    // 0 refuse.
    int CheckTableFit(const TableFitScope& scope, TableFitSetting apply, const void* setting);
    // Re-fits the rows (sorted and made unique here) and lays the document out again: fits, or
    // refused when the adjuster cannot be had, a row cannot be fitted or the layout fails.
    int AdaptTableRows(TableFitRows& rows);
    // ---- end of ruled-table fit checks ----

    // ---- Layout queries for other subsystems (layout_queries*.cpp) ----
public:
    // The part of page 0 that holds content: the body's width plus two pitches, from one
    // leading before the body's start to one leading after the last text or frame along the
    // block axis. Before any pagination only the top is written, with -1.
    void GetFirstPageContentRect(CALayoutRect& out);
    // Where the content of a body column ends along the block axis: its last line's end, or a
    // frame box of the column reaching further.
    int32_t GetColumnContentEnd(const CALayoutObject& column);
    // The set-up page that shows the main-text position (the text laid out to its end first):
    // 1 with the page and, when asked, the position after the page's last laid-out line; 0 when
    // no page shows it or the page's last line has no record (the page written then).
    int GetPageOfPosition(int32_t position, int32_t* nextStartOut, int32_t* pageOut);
    // The start position of the footnote text the footnote area box shows; -1 without that box.
    int32_t GetFootnoteAreaStart() const;
    // The number of columns of the box that shows main-text line n; -1 when no box does.
    int32_t GetColumnCountAtLine(int32_t n) const;
    // The box in which the frame stands (paginating until the frame has a box): its parent, or
    // the box of its anchor line; null when none.
    CALayoutObject* GetFrameHolderBox(int32_t frame);
    // The body column in which the object with the key lies; null when none.
    CALayoutObject* GetColumnBoxOfObject(const CALayoutKey& key);
    // Of the body columns of the list that hold laid-out lines, the one the object overlaps
    // with the smallest first line (the later of equals), else the one whose centre is nearest.
    CALayoutObject* PickColumnBox(const CALayoutObject* object, const CALayoutObjectList* list) const;
    // The top object of the page's main list with the key; null when none.
    CALayoutObject* FindObjectInMainList(int32_t page, const CALayoutKey& key) const;
    // 1 when the frame box (kinds 4, 6 and 8), widened by its text margin across the lines,
    // meets the rectangle outside its own text area; else 0.
    int FrameObstructsRect(const CALayoutObject& object, const CALayoutRect& rect) const;
    // 1 when no frame of the object or its children, recursively, meets the rectangle.
    int IsRectFreeInSubtree(const CALayoutObject& object, const CALayoutRect& rect) const;
    // 1 when no frame of the page meets the rectangle and the box with the key fits its parent.
    int IsRectFreeOnPage(const CALayoutKey& key, int32_t page, const CALayoutRect& rect) const;
    // 1 when a block from (x1, y1) on page s to (x2, y2) on page e meets no frame, following
    // the box with the key from page to page; 0 when it does or the chain of boxes breaks.
    int IsRangeRectFree(const CALayoutKey& key, int32_t firstPage, int32_t x1, int32_t y1, int32_t lastPage,
                        int32_t x2, int32_t y2) const;
    // The nearest page at or before n that is not waiting to be set up; never below 0.
    int32_t GetLastSetUpPage(int32_t n) const;
    // The header or footer box of the page whose area takes the side (0 top, 1 bottom, 2 left,
    // 3 right) on that page; area 0 is never found so. Null when none does.
    CALayoutObject* FindHeaderFooterBoxByCode(int32_t page, int32_t code);
    // Clears the mask's header and footer bits of every page of the style.
    void ClearElementBits(int32_t style, uint32_t mask);
    // Lays the text of header or footer box n of the style out again: 1, or 0 without the box.
    int RelayoutHeaderFooterBox(int32_t number, int32_t style);
    // ---- end of layout queries ----

    // ---- Footnotes at the page foot ----
public:
    // The footnote settings of the document's page layout that the footnote layout reads.
    struct CAFootnoteSettings {
        int32_t Position = 0;         // 1: footnotes stand at the foot of the page of their reference
        int32_t Continuation = 0;     // 1: every footnote may continue on the following pages
        int32_t SeparatorExtent = 0;  // the strip between the body and the footnotes
        bool Exists = false;          // the document has footnote settings
    };
    // A temporary list of a page's footnote boxes (and its separator); the page owns them.
    using CAFootnoteBlock = std::deque<CALayoutObject*>;
    static constexpr int32_t kNoFootnote = 0xFFFE;
    static constexpr bool IsFootnoteId(int32_t id) { return id >= 0 && id < kNoFootnote; }
    static constexpr int32_t kOutOfSight = 1000000;      // how far taken-out boxes move away
    static constexpr int32_t kOutOfSightPlace = 100000;  // boxes of footnotes not at the page foot

    // Settings and the footnote order (footnote_settings.cpp). Identifiers are 16-bit;
    // kNoFootnote when there is none.
    CAFootnoteSettings ReadFootnoteSettings() const;
    int32_t GetFirstFootnote() const;
    int32_t GetNextFootnote(int32_t id) const;
    int32_t GetPrevFootnote(int32_t id) const;
    // How many steps a walk along the footnote links may take: the footnote count and one, so
    // that links that run in a circle end the walk.
    int32_t FootnoteWalkLimit() const;
    // 1 when the page's style writes vertically.
    int IsPageVertical(int32_t page);

    // Footnote blocks of a page (footnote_blocks.cpp).
    // 1 with the part of the page's body that its page root leaves free, when that is not empty.
    [[nodiscard]] int GetFootnoteBlockRect(int32_t page, CALayoutRect& out);
    // Puts the footnote boxes of the list whose references lie on the page of line `limit`'s
    // box before `limit` at the head of the block (see footnote_blocks.cpp); the count.
    int32_t CollectFootnoteBoxes(CAFootnoteBlock& list, CALayoutObjectList& pageList, int32_t limit,
                                 int32_t collectSwitch, int32_t dropOthers);
    void DropFootnotesFrom(CALayoutObjectList& pageList, int32_t line);
    // Stacks the objects against the edge (-1: the end object's own edge); their total extent.
    int32_t StackBoxes(const CAFootnoteBlock& list, int32_t page, int32_t fromHead, int32_t edge);
    int RestackFootnotesAt(int32_t page, int32_t line);
    int RestackFootnotesAtEnd(int32_t page, int32_t line);
    // The page root takes the body shortened by the block extent at its foot.
    void ShortenBody(int32_t page, int32_t extent);
    // 1 when the page's main list holds a footnote box or separator.
    int HasFootnoteBlock(int32_t page) const;

    // Placement (footnote_placement.cpp). PlaceFootnote: 0 placed, 1 placed and the box
    // changed, 2 the reference line must move to the next page, 5 the footnote must stand on a
    // later page than its reference, -1 failure.
    int PlaceFootnote(int32_t id, int32_t page, int32_t line, int32_t position, CALayoutObject* box);
    int PlaceFootnoteOnPage(int32_t id, int32_t page, int32_t line, int32_t position, int32_t all,
                            CALayoutObject* box);
    // Footnotes not at the page foot: a box out of sight that lays the lines out; -2 laid out
    // in a new box, its last line + 1 when the box was current, -1 failure.
    int32_t PlaceFootnoteOutOfSight(int32_t id, int32_t page, int32_t firstLine, int32_t line, int32_t position);
    // Sizes the box to its lines (edge mode 0 keeps the block start, 1 and 2 the block end).
    CALayoutRect SizeFootnoteBox(CALayoutObject& box, int32_t page, int32_t edgeMode, int32_t edge, int32_t extent);
    // The page's separator; made when create is set or the page has a page root.
    CALayoutObject* GetFootnoteSeparator(int32_t page, int32_t create);
    // The footnote's first box on a page (the part no earlier part leads to), else its box
    // among the parked objects; its page (-1 parked or none). Of two first boxes the last at
    // or before page `near` wins, else the first after it. Only the footnote's own boxes are
    // looked at, each page found from `near` outwards: a footnote not placed yet costs nothing.
    CALayoutObject* FindFootnoteBox(int32_t id, int32_t& page, int32_t near = 0) const;

    // Continuation and deletion (footnote_continuation.cpp).
    // Continues the footnote of the box on new pages after page e that only it fills: 1, or 0
    // when a page or box cannot be made.
    int ContinueFootnote(CALayoutObject& box, int32_t page);
    int DropPagesAfterFootnote(CALayoutObject* box, int32_t page);
    // Removes every box of the footnote: the page it stood on, -1 when none.
    int32_t DeleteFootnote(int32_t id);
    void DeleteFootnoteBox(CALayoutObject* box, int32_t page);
    // 1 when footnotes stand at the page foot and one of them shows a line.
    int FootnotesVisible();
    // The last page the pagination reached with the pages after it that only continue its
    // footnotes: the last page to show or print.
    int32_t GetLastShownPage() const;

    // The footnote area box (footnote_area_box.cpp): {17, -1} on page 0, out of sight, showing
    // the footnote text from the line on; made or renewed, its lines laid out. Null when page 0
    // or the footnote area is missing or the box cannot be made.
    CALayoutObject* SetUpFootnoteArea(int32_t line);
    // Every footnote area box, or only the parts {17, n >= 0} that continue the first.
    void DeleteFootnoteAreaBoxes();
    void DeleteFootnoteAreaParts();

    // Lines of the footnote text (footnote_area_lines.cpp).
    // The footnote box or footnote area box that shows the line; lines after the placed
    // footnotes get footnote area boxes, one more a step, until one shows the line. Null for a
    // line the text does not reach.
    CALayoutObject* GetFootnoteBox(int32_t line);
    // Lays out the footnotes after `id` from line on (placed ones keep their lines), then sets
    // the footnote area box up after them.
    void AddFootnoteAreaTail(int32_t id, int32_t line);
    // Lays the document out to its last footnote and the footnote text to its end in area
    // boxes: the footnote area's last laid-out line; 0 without footnote settings.
    int32_t CountFootnoteLines();

private:
    // Takes the object out of its list and deletes it (cursors standing in it forget it).
    void DeleteLayoutObject(CALayoutObject& object);
    void DeleteFootnoteAreaObjects(bool withFirst);
    // A footnote or footnote area box on pages 0 to the last shown page that shows the line.
    CALayoutObject* FindFootnoteLineBox(int32_t line) const;
    // The footnote line after the last part of the placed footnotes; 0 without any.
    int32_t LineAfterPlacedFootnotes() const;
    // The footnote area part after `tail` on page 0 showing the lines after it, laid out;
    // null when the text ends with the tail's lines or the part cannot be made.
    CALayoutObject* ExtendFootnoteArea(CALayoutObject& tail);
    // The last part of the footnote whose part is given (null for null).
    CALayoutObject* LastPart(CALayoutObject* part) const;
    // The line of the footnote text after the last one the part shows.
    static int32_t LineAfterPart(const CALayoutObject& part);
    // The box made for the footnote, or the one it had, in the page's main list after `after`
    // (at the end when null); null when it cannot be made.
    CALayoutObject* PutFootnoteBox(int32_t id, int32_t page, CALayoutObject* after);
    // Lays the footnote's lines out into the box from line n within the extent: the last line
    // placed (-1 failure) and whether the footnote ends there.
    struct CAFootnoteFill {
        int32_t Last = -1;
        bool Complete = false;
    };
    CAFootnoteFill FillFootnoteBox(CALayoutObject& box, int32_t page, int32_t first, int64_t extent);
    // Kept per document (the footnote flow's words): the footnote and line of a reference whose
    // placement is retried, the next footnote line and the text position being retried.
    int32_t footnoteRetryPage_ = -1;
    int32_t footnoteRetryLine_ = -1;
    int16_t footnoteRetryId_ = -1;
    int32_t retryPosition_ = -1;
    // ---- end of footnotes at the page foot ----
};

}  // namespace vlk
