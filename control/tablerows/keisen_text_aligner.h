#pragma once
// The text aligner of one table row. When a row's vertical ruled lines change, its text must
// follow: every cell's text stands between its lines behind a cell item, surplus characters go
// and the row ends with a row-end code. The aligner compares the row's cells (or its text) with
// the wanted column ranges, writes its decisions as a list of edits (keisen_row_edits.h) and
// then replays the list from the row's end toward its start. It also aligns cell texts left,
// centred or right inside their columns, and tells the clipboard which laid-out element stands
// at a half position. It reads and edits the row only through IKeisenAlignRow.

#include <cstdint>
#include <memory>
#include <vector>

#include "control/editing/style_para_cursor.h"
#include "control/tablerows/keisen_align_row.h"
#include "control/tablerows/keisen_line_grid.h"
#include "control/tablerows/keisen_row_edits.h"

namespace vlk {

class CParaCursor;

// What ColumnTextRange and MeasureCell measure of a column.
struct KeisenColumnText {
    int32_t Start = -1;      // first character; -1 for an empty column
    int32_t Length = 0;
    int32_t Pad = 0;         // blanks that would fill the column after the text
    int32_t Indent = 0;      // blanks before the text
    uint32_t Style = 0;      // the style word of the first element
    bool SeparateBreak = false;  // the indent is a tab
    bool BreakInside = false;    // a code 10 or 16 lies in the column
    int32_t LastBreak = -1;      // the position of that break
};

// What MeasureSpan measures of a half-position span.
struct KeisenSpanText {
    int32_t Start = -1;        // where the text with its leading blanks begins; -1 no character
    int32_t LeadBlanks = 0;
    int32_t TrailPos = -1;     // where the trailing blanks begin, or where text would go
    int32_t TrailBlanks = 0;
    bool EndsInLineEnd = false;
    int32_t AvailWidth = 0;
    int32_t TextWidth = 0;
};

class CKeisenTextAligner final : public IKeisenParaWork {
public:
    // Error codes.
    static constexpr int32_t kErrorRanges = 1;     // no wanted range, or they ran out in a cell
    static constexpr int32_t kErrorRow = 2;        // the row, a layout request or a read failed
    static constexpr int32_t kErrorEdit = 3;       // an insertion or item edit failed
    static constexpr int32_t kErrorMemory = 4;
    static constexpr int32_t kErrorProtected = 6;  // a protected item or a refused deletion
    // Mode word bits.
    static constexpr uint32_t kModeBase = 0x100;
    static constexpr uint32_t kModeDraft = 0x1;
    static constexpr uint32_t kModeSecondView = 0x400;
    // Flags of ColumnTextRange.
    static constexpr int32_t kMeasureIndent = 1;
    static constexpr int32_t kMeasurePad = 2;

    // Codes 10-14, 16 and 18: the break and mark codes.
    static bool IsBreakCode(int32_t code) { return (code >= 10 && code <= 14) || code == 16 || code == 18; }

    CKeisenTextAligner();
    ~CKeisenTextAligner() override;
    CKeisenTextAligner(const CKeisenTextAligner&) = delete;
    CKeisenTextAligner& operator=(const CKeisenTextAligner&) = delete;

    // ---- binding ----
    // Binds to the paragraph cursor: the row is read and edited through it, the mode word comes
    // from its view. 1; 0 with error 2 when the cursor has no area layout or text.
    [[nodiscard]] int Bind(CParaCursor& cursor);
    // Binds to a row given directly (borrowed) with the view's mode bits (kModeDraft,
    // kModeSecondView).
    [[nodiscard]] int BindSource(IKeisenAlignRow& row, uint32_t viewBits);
    // Drops the cursor's row adapter and the measurer.
    void ReleaseObjects();
    // Stands on row and reads its line (count: the caller's grid's half positions; the aligner
    // takes its own from the measurer); with renew the measurer is made again. 1; 0 with error 2.
    [[nodiscard]] int BindRow(int32_t row, int32_t count, bool renew);
    // The paragraph table refreshes its current paragraph.
    void Finish() override;

    int32_t GetError() const { return error_; }
    void SetError(int32_t code) { error_ = code; }
    bool HasChanged() const { return changed_; }
    void ClearChanged() { changed_ = false; }
    bool DeletedMarked() const { return deletedMarked_; }
    uint32_t GetModeWord() const { return modeWord_; }
    int32_t GetRow() const { return row_; }
    int32_t GetHalfCount() const { return halfCount_; }
    const KeisenAlignLine& GetLine() const { return line_; }

    // ---- reading the bound row ----
    // The code unit at pos; 0 with error 2 when it cannot be read.
    char16_t CharAt(int32_t pos);
    // A blank (5, 9, 32, 0x3000) with a plain record.
    bool IsBlankAt(int32_t pos);
    // The field item at element i's character is of a protected kind (14, 34, 65, 66).
    bool IsProtectedAt(int32_t i);
    // false with error 6 when pos..pos + n - 1 hold a protected field item or the transfer
    // operation refuses them.
    bool CanDelete(int32_t pos, int32_t n);
    bool IsLineEndElement(int32_t i) const;
    int32_t NextVisibleItem(int32_t i, int32_t count) const;
    int32_t NextElement(int32_t i, int32_t limit) const;
    int32_t PrevElement(int32_t i, int32_t limit) const;
    int32_t SkipAnchors(int32_t x) const;
    bool HasAnchorBefore(int32_t i) const;
    // The element at line x (cached search); the last element when none holds it.
    int32_t ItemAtX(int32_t x, bool after);
    int32_t ElementIndexAtX(int32_t x, bool after);
    int32_t PrevElementLink(int32_t i, int32_t limit) const;
    int32_t NextElementLink(int32_t i, int32_t limit) const;
    // true when an anchored span lies strictly inside first..last; else shrinks them off spans.
    bool ClipToAnchors(int32_t& first, int32_t& last) const;
    // The element at a half position (the next one when it is hidden), under the draw lock.
    int32_t ElementAt(int32_t half);
    int32_t ElementRangeAt(int32_t half, int32_t& first, int32_t& last);

    // ---- measuring ----
    [[nodiscard]] int ColumnTextRange(int32_t a, int32_t b, KeisenColumnText& out, int32_t flags, bool strict);
    [[nodiscard]] int MeasureCell(int32_t cell, int32_t first, int32_t end, KeisenColumnText& out, int32_t flags);
    [[nodiscard]] int MeasureSpan(int32_t first, int32_t end, KeisenSpanText& out);
    // One range per cell item of the row (Reserved holds the item's position); error 2.
    [[nodiscard]] int ReadCells(std::vector<KeisenColumnRange>& out);
    void ChainRanges(std::vector<KeisenColumnRange>& ranges) const;

    // ---- planning and replay ----
    [[nodiscard]] int BuildEdits(std::vector<KeisenColumnRange>& ranges, CKeisenRowEditList& list);
    [[nodiscard]] int PlanColumns(std::vector<KeisenColumnRange>& wanted, CKeisenRowEditList& list);
    [[nodiscard]] int PlanRow(std::vector<KeisenColumnRange>& wanted, CKeisenRowEditList& list);
    [[nodiscard]] int PlanCellRemoval(CKeisenRowEditList& list);
    [[nodiscard]] int PlanAlignment(int32_t mode, int32_t first, int32_t end, CKeisenRowEditList& list);
    [[nodiscard]] int ApplyEdits(const CKeisenRowEditList& list, bool note);

    // ---- whole operations ----
    [[nodiscard]] int AlignByEdits(std::vector<KeisenColumnRange>& ranges);
    [[nodiscard]] int AlignToRanges(std::vector<KeisenColumnRange>& ranges);
    [[nodiscard]] int ApplyColumns(std::vector<KeisenColumnRange>& wanted);
    [[nodiscard]] int ApplyRowRanges(std::vector<KeisenColumnRange>& wanted);
    [[nodiscard]] int ApplyCellRemoval();
    [[nodiscard]] int AlignInColumns(int32_t mode, int32_t first, int32_t end);
    // Inserts up to n blanks one by one; the number inserted.
    int32_t InsertBlanks(int32_t pos, int32_t n);
    // Inserts the cell item of a kind-5 edit; the units inserted (0 with error 2 or 4).
    int32_t CopyCellItem(const KeisenRowEdit& edit);

private:
    // Applies one edit and notes or shifts the positions after it; false with the error set.
    [[nodiscard]] bool ApplyOne(const KeisenRowEdit& edit, bool note);
    // Closes a wanted text s..s + length: a code 10 after it unless a break lies inside (copy
    // form: nor when it ends in a break code), its trailing blanks deleted. 0 when CanDelete
    // refuses.
    [[nodiscard]] int CloseText(int32_t s, int32_t length, const KeisenColumnText& m, bool copyForm,
                                CKeisenRowEditList& list);
    // The indent of a wanted text at pos: a tab or blanks, for style classes 0 and above 4.
    void EmitIndent(int32_t pos, const KeisenColumnText& m, CKeisenRowEditList& list);
    // Whether from..to holds only blanks and break codes: characters a realignment may drop.
    bool HoldsNoText(int32_t from, int32_t to);
    // A deletion that CanDelete must pass first; nothing for n below 1.
    [[nodiscard]] int EmitCheckedDelete(CKeisenRowEditList& list, int32_t pos, int32_t n);
    // The current cells with their chained ranges; 0 with error 2.
    [[nodiscard]] int ReadChainedCells(std::vector<KeisenColumnRange>& cells);
    // The width element i counts with in searches: 0 when it is not shown, its width left out
    // for the last examined element.
    int32_t ExtentOf(int32_t i, int32_t lastExamined) const;
    // The first element from start whose extent reaches x (ItemAtX without its cache).
    int32_t SearchItemAtX(int32_t x, bool after, int32_t start) const;
    // The last element searches look at: the one before a closing 10 or 16.
    int32_t LastExamined() const;
    // The first cell item past half among those from the element before i; -1 none.
    int32_t CellItemAfter(int32_t i, int32_t half);
    // Where text appended to the row goes: before its closing break code.
    int32_t RowAppendPos();

    IKeisenAlignRow* rowSource_ = nullptr;
    std::unique_ptr<IKeisenAlignRow> ownedRow_;
    KeisenAlignLine line_;
    KeisenRowMeasure measure_;
    bool measured_ = false;
    int32_t row_ = -1;
    int32_t halfCount_ = 0;
    int32_t error_ = 0;
    bool changed_ = false;
    uint32_t modeWord_ = kModeBase;
    bool deletedMarked_ = false;
    bool note_ = false;  // while replaying: the cursor notes each change
    int32_t cacheX_ = -1;
    int32_t cacheItem_ = -1;
};

}  // namespace vlk
