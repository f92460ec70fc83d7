#pragma once
// The page layout of one document. The manager keeps the papers (printed sheets) and the pages
// (logical pages) with their layout objects, the area layouts of every laid-out text area and
// the working state of the pagination, which lays out papers lazily and on demand. This file
// declares the data model with the page numbering (layout_manager.cpp) and the page geometry
// answered from it (layout_manager_geometry.cpp over page_geometry.h), the objects' factory
// (layout_object_factory.cpp) and the area layouts (layout_manager_areas.cpp); the line flow and re-pagination and the searches, layout interfaces and
// page queries add their members in the two marked blocks below.
//
// One manager per document: every value the layout shares between its calls lives here, so two
// documents lay out on two threads at once. Pages and papers count from 0; -1 means none.

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "control/layout/pages/area_layout.h"
#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_object.h"
#include "control/layout/pages/layout_paper_page.h"

namespace vlk {

class CDocFrameTable;
class CTextAreaContext;
class CVireonControl;
class ITextDocument;

// What the area layouts ask of the pagination: lay out again the paper that holds a main-text
// line flagged for re-layout. The answer is the re-check's; 0 when nothing was laid out.
class IPaperRecheck {
public:
    virtual int RecheckPaperOfLine(CAAreaLayout& area, int32_t line) = 0;

protected:
    ~IPaperRecheck() = default;
};

// One entry of the line-metrics cache of the layout interfaces.
struct CALineMetricsEntry {
    CAAreaLayout* Area = nullptr;
    int32_t Line = 0;
    int32_t CharWidth = 0;
    int32_t CharHeight = 0;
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
    // 1 when the page record exists and is not set up.
    int IsPageUnset(int32_t page) const;
    int32_t GetPageCount() const { return pageCount_; }
    int32_t GetPaperCount() const { return paperCount_; }
    void SetPageCount(int32_t n) { pageCount_ = n; }
    void SetPaperCount(int32_t n) { paperCount_ = n; }
    CAAreaLayout* GetMainArea() const { return mainArea_; }
    int32_t GetColumnIndex() const { return columnIndex_; }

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

private:
    CVireonControl& owner_;
    struct ContextDeleter {
        void operator()(CTextAreaContext* context) const;
    };
    std::unique_ptr<CTextAreaContext, ContextDeleter> styleContext_;
    CDocFrameTable* frameTable_ = nullptr;
    int32_t currentPage_ = 0;
    int32_t contextPage_ = 0;
    CAAreaLayout* mainArea_ = nullptr;
    int32_t nextLine_ = 0;
    bool hasRecords_ = false;
    std::vector<std::unique_ptr<CALayoutPaper>> papers_;
    std::vector<std::unique_ptr<CALayoutPage>> pages_;
    std::list<std::unique_ptr<CAAreaLayout>> areaLayouts_;
    CALayoutObjectList parkedObjects_;
    std::vector<CAAreaLayout*> frameAreas_;
    int32_t pageCount_ = 0;
    int32_t paperCount_ = 0;
    int32_t currentStyle_ = 0;
    std::array<CAAreaLayout*, kHeaderFooterAreas> headerFooterAreas_{};
    int32_t paginating_ = 0;
    int32_t columnIndex_ = 0;
    int32_t breakState_ = 0;
    int32_t breakValue_ = 0;
    int32_t keepPageFlags_ = 0;
    int16_t lineCacheMode_ = -1;  // -1 off; the write index while a layout interface exists
    std::array<CALineMetricsEntry, kLineCacheEntries> lineCache_{};
    IPaperRecheck* paperRecheck_ = nullptr;

    // ---- Line flow and re-pagination ----
public:
private:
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
private:
    // ---- end of searches, layout interfaces and page queries ----
};

}  // namespace vlk
