#pragma once
// The area layout of one laid-out text area (the main text, the footnote text, a header or
// footer area, the text of a frame): it owns the area's line table with its services and is
// the door through which the page layout, display and editing ask about lines by index.
//
// Its one decision of its own: before a query on a main-text line that is flagged for
// re-layout, the paper holding the line is laid out again (SyncLine), so that no reader sees a
// stale main-text line. The queries themselves are those of the line services and the cell
// queries, reached through two doors: LinesAt and CellsAt synchronise the line first (the
// queries of a line's heights, spaces, pitch, character sizes, edges, cells and draft
// positions), Lines and Cells do not (rectangles, the re-layout range and its entry, the
// cell-flow searches, the draft recomputation). The layout manager makes area layouts and
// deletes them; boxes refer to them but never own them.

#include <cstdint>
#include <memory>

namespace vlk {

class CALayoutLine;
class CALayoutManager;
class ILineColumnBounds;
class CALineCellQueries;
class CALineItemArray;
class CALineRelayout;
class CALineServices;
class CALineTable;
class CVireonControl;
class ILineLayoutCursor;

class CAAreaLayout {
public:
    // An area layout whose line table is reset with the area kind (1 or 2 as given, any other
    // 0); null when the table cannot be reset. Memory shortage raises.
    static std::unique_ptr<CAAreaLayout> Create(CVireonControl& document, CALayoutManager& manager, int32_t kind);
    ~CAAreaLayout();
    CAAreaLayout(const CAAreaLayout&) = delete;
    CAAreaLayout& operator=(const CAAreaLayout&) = delete;

    CALineTable& Table() const { return *lineTable_; }
    CALayoutManager& GetLayoutManager() const { return manager_; }
    CVireonControl& GetDocument() const { return document_; }
    // The layout cursor that places this area's lines (borrowed; null: none). The line
    // services ask it for the boxes of lines.
    void BindCursor(ILineLayoutCursor* cursor);

    // The line services and cell queries as they stand.
    CALineServices& Lines() const { return *services_; }
    CALineCellQueries& Cells() const { return *cellQueries_; }
    // The re-layout of the area's changed lines (its entry points and the restart line of an
    // edit).
    CALineRelayout& Relayout() const { return *relayout_; }
    // The line services and cell queries after synchronising line n (SyncLine; its answer does
    // not matter here).
    CALineServices& LinesAt(int32_t n);
    CALineCellQueries& CellsAt(int32_t n);

    // Main area only: when line n is flagged for re-layout, the paper holding it is laid out
    // again through the manager's re-check (not from inside it). 1 for other areas; 0 when
    // nothing was laid out.
    int SyncLine(int32_t n);
    // After a re-layout asked for by a reader of line n: when n is no longer flagged, the next
    // load of the area's items reports the line as laid out anew (ShiftedOnLoad).
    void NoteLineRelaid(int32_t n);
    // 1 when this is the main area and line n is flagged for re-layout; does not synchronise.
    int IsLineFlaggedForRelayout(int32_t n) const;
    // 1 when this is the main area and the paper that starts with line n waits for re-layout
    // (the line flagged itself or for its paper).
    int IsPaperFlaggedAtLine(int32_t n) const;
    bool IsMainArea() const;
    // Line n or null; does not synchronise.
    CALayoutLine* GetLine(int32_t n) const;
    // The table's line count minus 1.
    int32_t GetLastLineIndex() const;
    int32_t GetLastLaidOutLine() const;
    // The last laid-out line that has text: the end mark line does not count.
    int32_t GetLastLaidOutTextLine() const;
    void SetLastLaidOutLine(int32_t n);
    CALineItemArray* GetItemArray() const;
    [[nodiscard]] int Reset(int32_t kind);
    // Re-lays out lines from, at least through to (-1: until the text ends), until the layout
    // catches up with the old lines: 1, or 0 on failure.
    [[nodiscard]] int LayoutLines(int32_t from, int32_t to);
    // The cursor forgets the box it places lines into (the box is being deleted).
    void ForgetCursorBox();
    // The hold flag: 1 around cursor moves after bulk edits and loading.
    void SetBatchMode(int32_t v) { batchMode_ = v; }
    int32_t GetBatchMode() const { return batchMode_; }
    // The column bounds of the area's lines (borrowed; null: no line has any).
    void SetColumnBounds(const ILineColumnBounds* bounds) { columnBounds_ = bounds; }
    const ILineColumnBounds* GetColumnBounds() const { return columnBounds_; }

private:
    CAAreaLayout(CVireonControl& document, CALayoutManager& manager);
    // (Re)makes the services and cell queries over the table with the bound cursor.
    void MakeServices();

    CVireonControl& document_;
    std::unique_ptr<CALineTable> lineTable_;
    CALayoutManager& manager_;
    int32_t syncing_ = 0;  // 1 while SyncLine re-lays out a paper
    int32_t batchMode_ = 0;
    ILineLayoutCursor* cursor_ = nullptr;
    const ILineColumnBounds* columnBounds_ = nullptr;
    std::unique_ptr<CALineServices> services_;
    std::unique_ptr<CALineCellQueries> cellQueries_;
    std::unique_ptr<CALineRelayout> relayout_;
};

}  // namespace vlk
