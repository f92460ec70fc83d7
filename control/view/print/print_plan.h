#pragma once
// The plan of one print: the pages and papers of the range, the copies the printer makes and
// the passes of the page loop, the print-merge records and the list of sheets in print order.

#include <cstdint>
#include <optional>
#include <vector>

namespace vlk {

// The printed pages, 0-based; last is never below first.
class CPrintRange {
public:
    CPrintRange(int32_t first, int32_t last) : first_(first), last_(last < first ? first : last) {}
    bool Contains(int32_t page) const { return first_ <= page && page <= last_; }
    int32_t First() const { return first_; }
    int32_t Last() const { return last_; }

private:
    int32_t first_;
    int32_t last_;
};

// What the plan asks of the laid-out document about its papers.
class IPrintPapers {
public:
    // The paper that holds a page (0-based).
    virtual int32_t PageToPaper(int32_t page) = 0;
    // 0 a single paper, 1 the paper starts a pair, 2 it closes one.
    virtual int32_t GetPaperPairKind(int32_t paper) = 0;
    // The paper's place in its pair's drawing order: 0 drawn first, 1 second.
    virtual int32_t GetPaperPairOrder(int32_t paper) = 0;

protected:
    ~IPrintPapers() = default;
};

// Internal error numbers the plan reports (the printer maps them to result codes).
inline constexpr int32_t kPlanNothingToPrint = 1;
inline constexpr int32_t kPlanNoCopiesInfo = 2;
inline constexpr int32_t kPlanOutOfMemory = 13;

// One sheet in print order: a paper and the paper paired with it (-1 for none).
struct CPrintSheet {
    int32_t paper = 0;
    int32_t pair = -1;
};

class CPrintPlan {
public:
    explicit CPrintPlan(IPrintPapers& papers) : papers_(papers) {}

    void SetPageCount(int32_t count) { pageCount = count; }
    // Copies below 1 count as 1. maxCopies is the printer's maximum (word 384 of its copies
    // information): below 2, or with copies made by the program, the loop runs `copies` times
    // and the printer makes one copy; else the loop runs once and the printer makes
    // min(copies, maxCopies).
    void SetCopies(int32_t copies, int32_t maxCopies, bool byProgram);
    // kPlanNothingToPrint when the first page lies beyond the page count; else the pages from..to
    // (cut to the page count, at least from), their papers and the print range: 0.
    [[nodiscard]] int32_t SetPageRange(int32_t from, int32_t to);
    // recordCount is the merge source's record count (0 without print-merge items): merging
    // when it is above 0 and not below fromRecord.
    void SetRecordRange(int32_t fromRecord, int32_t toRecord, int32_t recordCount);
    // Lists the papers of the range as sheets (pairs on one sheet), keeps the selection (0 all,
    // 1 the first, third ..., any other value the second, fourth ... in runs of `cells`) and
    // reverses the order when asked. 0, or kPlanNothingToPrint when no sheet is left,
    // kPlanOutOfMemory when the list cannot be made (nothing is kept then).
    [[nodiscard]] int32_t BuildSheetList(int32_t selection, int32_t reverse, int32_t cells);
    // The papers of a sheet: one unit, or two with a pair, in the pair's drawing order; unit 0
    // or 1. Sets isPair when the unit is the paired paper.
    int32_t GetSheetPaper(int32_t entry, int32_t unit, bool& isPair);
    int32_t GetSheetUnits(int32_t entry) const { return sheets[static_cast<size_t>(entry)].pair < 0 ? 1 : 2; }

    const std::optional<CPrintRange>& GetRange() const { return range; }

    int32_t firstPage = 1;      // 1-based
    int32_t lastPage = 10000;
    int32_t pageCount = 10000;
    int32_t firstPaper = 1;     // paper indexes
    int32_t lastPaper = 10000;
    int32_t paperCount = 10000;
    int32_t sheetCount = 0;
    int32_t deviceCopies = 1;
    int32_t loopCopies = 1;
    int32_t firstRecord = 1;
    int32_t lastRecord = 10000;
    int32_t recordCount = 10000;
    int32_t merge = 0;
    int32_t grid = 0;
    int32_t gridColor = 0;
    std::vector<CPrintSheet> sheets;
    std::optional<CPrintRange> range;

private:
    IPrintPapers& papers_;
};

}  // namespace vlk
