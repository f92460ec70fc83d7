#pragma once
// Where the papers of the print-image sheet lie on its surface (hundredths of a millimetre):
// in rows from top to bottom, or, for vertical writing, in columns from right to left. Rows are
// built lazily, as far as a request reaches, and never past the document's last paper.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "control/layout/pages/layout_keys.h"
#include "control/layout/pages/layout_point.h"

namespace vlk {

class CALayoutManager;
class CViewSettings;

// Kept sides of a paper (the margins shown).
inline constexpr uint32_t kKeepTop = 1;
inline constexpr uint32_t kKeepLeft = 2;
inline constexpr uint32_t kKeepRight = 4;
inline constexpr uint32_t kKeepBottom = 8;
inline constexpr uint32_t kKeepAll = 15;

struct ArrangeParams {
    int32_t gapX = 0;
    int32_t gapY = 0;
    int32_t wrapExtent = 0;  // 0: one paper (or spread) per row
    int32_t firstMultiPaper = 0;  // rows starting before this paper hold one paper
    int32_t spreadMode = 0;
    uint32_t keptSides = kKeepAll;
    int32_t outerMarginX = 0;  // column form only
    int32_t outerMarginY = 0;
};

struct PaperSlot {
    int32_t paper = 0;
    int32_t position = 0;  // along the row (column form: the paper's top)
    int32_t width = 0;
    int32_t height = 0;
    int32_t bodyX = 0;  // where the shown part starts inside the paper
    int32_t bodyY = 0;
};

// A row, or a column in the column form.
struct CPageRow {
    std::vector<PaperSlot> slots;
    int32_t extent = 0;  // along the row: right edge plus half a gap (column: length)
    int32_t breadth = 0;  // across the row: tallest paper (column: widest paper)
    int32_t position = 0;  // the row's top (column: its right edge)
};

// Two papers shown together as one spread.
struct PaperSpread {
    int32_t first = -1;  // -1: the paper belongs to no spread
    int32_t second = -1;
    int firstDrawnFirst = 1;  // the display order: 1 when the first paper is drawn first
};

// The papers of a document as the arrangement sees them.
class IArrangedPapers {
public:
    // Lays out the document up to the paper and gives its shown size and body offset for the
    // kept sides; false when the document has no such paper.
    [[nodiscard]] virtual bool MeasurePaper(int32_t paper, uint32_t keptSides, PaperSlot& slot) = 0;
    // The spread the paper belongs to (its first paper shares its slot with the second).
    virtual PaperSpread SpreadOf(int32_t paper) = 0;
    // The paper that holds the end of the body text, the document laid out to its end; -1 when
    // it cannot be told.
    virtual int32_t EndOfTextPaper() = 0;

protected:
    ~IArrangedPapers() = default;
};

class CPageArrangement {
public:
    explicit CPageArrangement(IArrangedPapers& papers) : papers_(papers) {}
    virtual ~CPageArrangement() = default;
    CPageArrangement(const CPageArrangement&) = delete;
    CPageArrangement& operator=(const CPageArrangement&) = delete;

    // Appends rows until they reach past `edge` (row form: y; column form: x); 1 when they do.
    virtual int EnsureRowsTo(int32_t edge) = 0;
    // The paper's rectangle on the surface and its body offset; false when not found.
    [[nodiscard]] bool GetPaperRect(int32_t paper, CALayoutRect& rect, CALayoutPoint& offset);
    // The papers whose rectangles reach into rect, ascending.
    virtual void CollectPapers(const CALayoutRect& rect, std::vector<int32_t>& papers) = 0;
    // 1 when a paper holds the point; `paper` gets the nearest candidate even when 0.
    virtual int PaperAtPoint(int32_t x, int32_t y, int32_t& paper) = 0;
    virtual int IsColumnForm() const = 0;
    // The surface's extent across the rows (row form: gap y below the last row's bottom).
    virtual int32_t GetRowsExtent() = 0;
    // The extent across the rows that the body text reaches: a gap past the paper holding its
    // end; the rows' extent when that paper cannot be placed.
    int32_t GetDocumentHeight();
    // Builds the next row: 1, or 0 when the document has no more papers or memory ran out.
    [[nodiscard]] int AppendRow();

    void Clear();
    int SetKeptSides(uint32_t sides) { return Change(params_.keptSides, sides); }
    int SetGaps(int32_t x, int32_t y);
    int SetOuterMargins(int32_t x, int32_t y);
    int SetFirstMultiPaper(int32_t paper) { return Change(params_.firstMultiPaper, paper); }
    int SetWrapExtent(int32_t extent) { return Change(params_.wrapExtent, extent); }
    int SetSpreadMode(int32_t mode) { return Change(params_.spreadMode, mode); }
    const ArrangeParams& GetParams() const { return params_; }
    // The larger of the widest row and the wrap extent.
    int32_t GetWidth() const { return widestRow_ > params_.wrapExtent ? widestRow_ : params_.wrapExtent; }
    const std::vector<CPageRow>& GetRows() const { return rows_; }
    // The papers drawn for the entry of a paper: the paper alone, or in spread mode both papers
    // of its spread in their display order.
    void GetEntryPapers(int32_t paper, std::vector<int32_t>& papers);

protected:
    // Where the next row starts: false when it would lie beyond the surface's range.
    virtual bool NextRowPosition(int32_t& position) const = 0;
    // The slot's rectangle in its row.
    virtual CALayoutRect SlotRect(const CPageRow& row, const PaperSlot& slot) const = 0;
    // The extent across the rows up to a gap past the rectangle (row form: below it).
    virtual int32_t ExtentPast(const CALayoutRect& rect) const = 0;
    // The gap along the rows (row form: gap x) and which slot size runs along them.
    virtual int32_t GapAlong() const = 0;
    virtual int32_t Along(const PaperSlot& slot) const = 0;
    virtual int32_t Across(const PaperSlot& slot) const = 0;

    // Index of the last element of [0, count) whose key passes `before`; -1 when none.
    template <class Before>
    static int32_t LastWhere(size_t count, Before before);
    static void SortPapers(std::vector<int32_t>& papers);
    static bool FitsInt32(int64_t value);

    std::vector<CPageRow> rows_;
    ArrangeParams params_;

private:
    int Change(int32_t& field, int32_t value);
    int Change(uint32_t& field, uint32_t value);
    [[nodiscard]] bool FillRow(CPageRow& row, int32_t first);
    // 1 when the paper is the first of a spread (the next paper shares its slot).
    int StartsSpread(int32_t paper) { return papers_.SpreadOf(paper).first == paper ? 1 : 0; }
    [[nodiscard]] bool FindInRow(const CPageRow& row, int32_t paper, CALayoutRect& rect, CALayoutPoint& offset) const;

    IArrangedPapers& papers_;
    int32_t widestRow_ = 0;
    int cleared_ = 0;
};

template <class Before>
int32_t CPageArrangement::LastWhere(size_t count, Before before) {
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        const size_t mid = low + (high - low) / 2;
        if (before(mid)) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return static_cast<int32_t>(low) - 1;
}

// Papers in rows from the top down.
class CRowArrangement final : public CPageArrangement {
public:
    using CPageArrangement::CPageArrangement;
    int EnsureRowsTo(int32_t y) override;
    void CollectPapers(const CALayoutRect& rect, std::vector<int32_t>& papers) override;
    int PaperAtPoint(int32_t x, int32_t y, int32_t& paper) override;
    int IsColumnForm() const override { return 0; }
    int32_t GetRowsExtent() override;

protected:
    bool NextRowPosition(int32_t& position) const override;
    CALayoutRect SlotRect(const CPageRow& row, const PaperSlot& slot) const override;
    int32_t ExtentPast(const CALayoutRect& rect) const override;
    int32_t GapAlong() const override { return params_.gapX; }
    int32_t Along(const PaperSlot& slot) const override { return slot.width; }
    int32_t Across(const PaperSlot& slot) const override { return slot.height; }
};

// Papers in columns running down, the columns from right to left into negative x.
class CColumnArrangement final : public CPageArrangement {
public:
    using CPageArrangement::CPageArrangement;
    int EnsureRowsTo(int32_t x) override;
    void CollectPapers(const CALayoutRect& rect, std::vector<int32_t>& papers) override;
    int PaperAtPoint(int32_t x, int32_t y, int32_t& paper) override;
    int IsColumnForm() const override { return 1; }
    int32_t GetRowsExtent() override;

protected:
    bool NextRowPosition(int32_t& position) const override;
    CALayoutRect SlotRect(const CPageRow& row, const PaperSlot& slot) const override;
    int32_t ExtentPast(const CALayoutRect& rect) const override;
    int32_t GapAlong() const override { return params_.gapY; }
    int32_t Along(const PaperSlot& slot) const override { return slot.height; }
    int32_t Across(const PaperSlot& slot) const override { return slot.width; }
};

// Paper size of the document's page style and the paper holding page 0, as the settings need.
struct ArrangeDocumentFacts {
    int32_t paperWidth = 21000;
    int32_t paperHeight = 29700;
    int32_t firstPagePaper = 0;
    int vertical = 0;
};

// Makes the arrangement of the wanted form (column form for vertical writing) when it is missing
// or of the other form, and sets its sides, gaps, outer margins, wrap and spread mode from the
// view settings. 1 when the form or any parameter changed.
int SetUpArrangement(std::unique_ptr<CPageArrangement>& arrangement, IArrangedPapers& papers,
                     const CViewSettings& settings, const ArrangeDocumentFacts& facts);

// The papers of a page layout manager. A spread is a pair of facing papers: an even paper of a
// run printed as spreads and the odd paper after it. Its papers are drawn left to right: the
// first paper stands on the right, and is drawn second, when its page is written vertically.
// Bound either to one manager or to a source that names the current one (a view whose document
// is replaced by a load keeps its papers object; without a manager there are no papers).
class CLayoutArrangedPapers final : public IArrangedPapers {
public:
    using ManagerSource = std::function<CALayoutManager*()>;

    explicit CLayoutArrangedPapers(CALayoutManager& manager) : fixed_(&manager) {}
    explicit CLayoutArrangedPapers(ManagerSource source) : source_(std::move(source)) {}
    [[nodiscard]] bool MeasurePaper(int32_t paper, uint32_t keptSides, PaperSlot& slot) override;
    PaperSpread SpreadOf(int32_t paper) override;
    int32_t EndOfTextPaper() override;
    CALayoutManager* GetManager() const { return source_ ? source_() : fixed_; }

private:
    // Lays out up to the paper: whether the document has it.
    [[nodiscard]] bool HasPaper(CALayoutManager& manager, int32_t paper);
    // Lays out up to the paper: 1 when the document has it and it is the odd paper of a spread.
    int IsOddFacingPaper(CALayoutManager& manager, int32_t paper);

    CALayoutManager* fixed_ = nullptr;
    ManagerSource source_;
};

// The update of the arrangement over a document: reads the writing direction and paper size of
// the body's page style and the paper holding page 0, sets the arrangement up with them
// (SetUpArrangement), and builds it as far as the current paper. 0 when the body's area context
// cannot be opened (nothing changes), else 1 when the form or any parameter changed.
[[nodiscard]] int UpdateArrangement(std::unique_ptr<CPageArrangement>& arrangement,
                                    CLayoutArrangedPapers& papers, const CViewSettings& settings,
                                    int32_t currentPaper);

}  // namespace vlk
