#pragma once
// The short-lived object that carries out one ruled-line operation on the text of a table: it
// binds a cursor to the paragraph of the gesture, merges segments into the line grid of every
// row the operation touches (bottom row first), writes each row back, and re-lays out and
// redraws the touched lines. The ruled-line operation service makes the drawer of the operation
// kind, calls Execute and deletes it.
//
// Every operation answers 1 (true) or 0 (false); on failure the drawer's error code says why:
// 1 cursor, grid or rebreak failure (also a damaged grid item), 4 memory, 5 not a table line,
// 6 a line that may not change, and the grid's and the aligner's codes copied.

#include <cstdint>
#include <functional>
#include <memory>

#include "control/layout/pages/layout_keys.h"
#include "control/tablerows/keisen_segment_list.h"

namespace vlk {

class CAAreaLayout;
class CEditPublic;
class CKeisenFormMargins;
class CKeisenModifyOperation;
class CTableParaCursor;
class CVireonControl;
class IKeisenDrawOperation;

class CKeisenDrawer {
public:
    static constexpr int32_t kErrorBind = 1;
    static constexpr int32_t kErrorMemory = 4;
    static constexpr int32_t kErrorNotTable = 5;
    static constexpr int32_t kErrorLineFixed = 6;
    static constexpr int32_t kUnsetStart = 2147483647;
    static constexpr int32_t kUnsetEnd = -2147483647 - 1;

    CKeisenDrawer();
    virtual ~CKeisenDrawer();
    CKeisenDrawer(const CKeisenDrawer&) = delete;
    CKeisenDrawer& operator=(const CKeisenDrawer&) = delete;

    // ---- the virtual operations, in slot order ----
    // Takes the control, its edit root object and the operation (borrowed, may be null). 1; 0
    // with error 1 when the control has no edit root object.
    [[nodiscard]] virtual int Init(CVireonControl& control, IKeisenDrawOperation* operation);
    [[nodiscard]] virtual int Execute(CVireonControl& control, IKeisenDrawOperation* operation);
    // Before the rows change: the lines from first.y / 2 to last.y / 2 exist (extended or split
    // as the drawer allows) and are laid out.
    [[nodiscard]] virtual int PrepareLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last);
    // Makes the line after the point's line exist; error 1 on failure.
    [[nodiscard]] virtual int ExtendTextTo(const CKeisenHalfPoint& point, int32_t flag);
    // Every line of the range that exists becomes a paragraph of its own.
    [[nodiscard]] virtual int SplitLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag);
    // Relayout(a, b) then Redraw(a, b); error 1 when either fails.
    [[nodiscard]] virtual int Refresh(int32_t a, int32_t b);
    [[nodiscard]] virtual int Relayout(int32_t a, int32_t b);
    // Repaints lines a - 1 through b (b = -1: to the end); 0 for a negative a or b below a.
    [[nodiscard]] virtual int Redraw(int32_t a, int32_t b);
    // Whether every line of first..last may change; error 6 for the first that may not.
    [[nodiscard]] virtual int CheckLines(int32_t first, int32_t last);

    // ---- state ----
    int32_t GetError() const { return error_; }
    void SetError(int32_t code) { error_ = code; }
    bool GetDrawFlag() const { return draw_; }
    CTableParaCursor* GetCursor() const { return cursor_.get(); }
    const CALayoutKey& GetLayoutKey() const { return key_; }
    int32_t GetPage() const { return page_; }
    CEditPublic* GetEditRoot() const { return editRoot_; }
    IKeisenDrawOperation* GetOperation() const { return operation_; }
    // The area layout of the bound text; null unbound.
    CAAreaLayout* GetAreaLayout() const;
    // The last line of the layout box the drawer is bound to when the box's text goes on in the
    // next box of its chain after that line; kNotContinuing otherwise (another text, the chain's
    // last box, or a box whose text ends in it); kBoxLastLineUnknown when the text goes on but the
    // box's last line cannot be found on the bound page.
    static constexpr int32_t kNotContinuing = -1;
    static constexpr int32_t kBoxLastLineUnknown = -2;
    int32_t ContinuingBoxLastLine() const;
    // Whether a change that reaches line `line` stays above the last line of a box whose text
    // goes on; false with error 12 when it does not or that last line is unknown.
    [[nodiscard]] bool StaysAboveContinuingBoxEnd(int32_t line);
    static constexpr int32_t kErrorPastBoxLine = 12;

    // ---- binding ----
    // Binds a table-line cursor at the key and page. 1; 0 with error 1 (4 without memory).
    [[nodiscard]] int BindAt(const CALayoutKey& key, int32_t page);
    // BindAt the operation's first drawer point.
    [[nodiscard]] int BindAtStart();
    // The bound cursor stands on line n: false for a negative n; error 1 when it cannot get there.
    [[nodiscard]] bool CheckParagraph(int32_t n);
    // The cursor's current line is a table line, else error 5 and false.
    [[nodiscard]] bool RequireTableLine();
    // The smallest left edge of the cells of a laid-out line; kUnsetStart when it has none.
    int32_t LeftmostCell(int32_t line);

    // ---- the drawing pass ----
    // Walks the half rows the two lists cover from the bottom up, merging the segments into
    // each row's grid (or clearing them in erase mode) and writing each row once. Every table
    // row of the range must hold a whole grid item before anything changes.
    [[nodiscard]] bool ApplySegments(const CKeisenSegmentList& vertical, const CKeisenSegmentList& horizontal);
    // The bottom-up walk of ApplySegments over half rows lo.y..hi.y, with the bound grid.
    [[nodiscard]] bool WriteSegmentRows(CKeisenLineGrid& grid, const CKeisenSegmentList& vertical,
                                        const CKeisenSegmentList& horizontal, const CKeisenHalfPoint& lo,
                                        const CKeisenHalfPoint& hi);
    // Writes a row's grid back into its paragraph (a row left without lines stops being a
    // table row).
    [[nodiscard]] bool WriteRow(CKeisenLineGrid& grid);
    // Runs a walk that writes rows with the re-layout of the lines it flags deferred: laying a
    // page out again before the next row is read would make a walk grow with the square of its
    // rows, and the rows' starts follow the edits without it. Afterwards the rows' cells are read
    // again from the text from line reread on, and every flagged line from reread through
    // last + 1 is laid out, each paper once.
    [[nodiscard]] bool WalkDeferred(int32_t reread, int32_t last, const std::function<bool()>& walk);

protected:
    // The base Init of the line and column modify drawers: the caret's range is dropped, and
    // with a modify operation (into `modify`, else null) the draw flag is set for its exec mode
    // 3 (lines inserted, a column widened).
    [[nodiscard]] int InitModify(CVireonControl& control, IKeisenDrawOperation* operation,
                                 CKeisenModifyOperation*& modify);
    // A row left without lines stops being a table row: its cell items go (their texts stay)
    // and so does its grid item; the relayout then reaches the line after it.
    [[nodiscard]] bool EndTableRow(CKeisenLineGrid& grid);
    // The grid's row is a table paragraph of the text (the cursor moved there).
    [[nodiscard]] bool IsTableRow(const CKeisenLineGrid& grid);
    // Every table row among lines first..last holds a grid item that loads; else error 1.
    [[nodiscard]] bool CheckRowsLoad(int32_t first, int32_t last);
    // Sets the rounded-corner marks of a box edge on half row edge (Algorithms of the box pass).
    void MarkBoxCorners(int32_t edge, uint16_t side, const CKeisenHalfPoint& lo, const CKeisenHalfPoint& hi,
                        const int32_t words[4], CKeisenLineGrid& grid, const CKeisenLineGrid* below);
    // The four junction words of a box edge at lo.x - 1, lo.x, hi.x - 1, hi.x.
    void TakeEdgeWords(CKeisenLineGrid& grid, const CKeisenLineGrid* previous, uint16_t side,
                       const CKeisenHalfPoint& lo, const CKeisenHalfPoint& hi, int32_t words[4]) const;
    void TakeGridError(const CKeisenLineGrid& grid);
    // The rows of a form are inserted before the walk.
    void SetForm(const CKeisenFormMargins* form) { form_ = form; }
    void SetDrawFlag(bool draw) { draw_ = draw; }
    void SetRoundCorner(bool round) { roundCorner_ = round; }
    // The box variant of PrepareLines (box and trace drawers): lines not yet table lines become
    // table lines in draw mode.
    [[nodiscard]] int PrepareBoxLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last);
    // The box drawer's ExtendTextTo, SplitLines, Relayout and Redraw (the trace drawer's too).
    [[nodiscard]] int ExtendBoxText(const CKeisenHalfPoint& point, int32_t flag);
    [[nodiscard]] int SplitBoxLines(const CKeisenHalfPoint& first, const CKeisenHalfPoint& last, int32_t flag);
    [[nodiscard]] int RelayoutBox(int32_t a, int32_t b);
    [[nodiscard]] int RedrawToEnd(int32_t a, int32_t b);
    void Unbind();

    CEditPublic* editRoot_ = nullptr;
    IKeisenDrawOperation* operation_ = nullptr;
    const CKeisenFormMargins* form_ = nullptr;
    CALayoutKey key_;
    int32_t page_ = -1;
    std::unique_ptr<CTableParaCursor> cursor_;
    bool fullRedraw_ = false;
    bool redrawToEnd_ = false;
    bool batchRelayout_ = false;
    bool firstPastEnd_ = false;
    bool firstNeedsLayout_ = false;
    bool lastPastEnd_ = false;
    bool lastNeedsLayout_ = false;
    int32_t startLimit_ = kUnsetStart;
    int32_t endLine_ = kUnsetEnd;
    bool draw_ = true;
    bool roundCorner_ = false;
    // A box's corners are marked in the walk; a trace has none.
    bool boxCorners_ = true;
    int32_t error_ = 0;
};

}  // namespace vlk
