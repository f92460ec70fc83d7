#pragma once
// The area layout of one laid-out text area (the main text, the footnote text, a header or
// footer area, the text of a frame): it owns the area's line table and is the door through
// which the page layout, display and editing ask about lines by index. Before a line query on
// the main text it lays the paper holding a line flagged for re-layout out again, so that no
// reader sees a stale main-text line; every other query is forwarded to the line table and its
// services as it stands. The layout manager makes area layouts and deletes them; boxes refer
// to them but never own them.

#include <cstdint>
#include <memory>

namespace vlk {

class CALayoutLine;
class CALayoutManager;
class CALineCellQueries;
class CALineItemArray;
class CALineRelayout;
class CALineServices;
class CALineTable;
class CVireonControl;
class ILineLayoutCursor;

class CAAreaLayout {
public:
    CAAreaLayout(CVireonControl& document, CALayoutManager& manager);
    ~CAAreaLayout();
    CAAreaLayout(const CAAreaLayout&) = delete;
    CAAreaLayout& operator=(const CAAreaLayout&) = delete;

    // Makes the line table and resets it with the area kind (1 or 2 as given, any other 0):
    // 1, or 0 when it cannot be reset (the table is dropped). Memory shortage raises.
    [[nodiscard]] int CreateTable(int32_t kind);

    CALineTable* GetLineTable() const { return lineTable_.get(); }
    CALineServices* GetServices() const { return services_.get(); }
    CALayoutManager& GetLayoutManager() const { return manager_; }
    CVireonControl& GetDocument() const { return document_; }
    // The layout cursor that places this area's lines (borrowed; null: none). The line
    // services ask it for the boxes of lines.
    void BindCursor(ILineLayoutCursor* cursor);

    // Main area only: when line n is flagged for re-layout, the paper holding it is laid out
    // again (not while that is already running). 1 for other areas; 0 when nothing was done.
    int SyncLine(int32_t n);
    // 1 when this is the main area and line n is flagged for re-layout.
    int IsLineFlaggedForRelayout(int32_t n) const;
    bool IsMainArea() const;
    // Line n or null; does not synchronise.
    CALayoutLine* GetLine(int32_t n) const;
    // The table's line count minus 1 (-1 without a table).
    int32_t GetLastLineIndex() const;
    int32_t GetLastLaidOutLine() const;
    void SetLastLaidOutLine(int32_t n);
    CALineItemArray* GetItemArray() const;
    [[nodiscard]] int Reset(int32_t kind);
    // Re-lays out lines from..to (to -1: until the layout catches up): 1, or 0 on failure.
    [[nodiscard]] int LayoutLines(int32_t from, int32_t to);
    // The cursor forgets the box it places lines into (the box is being deleted).
    void ForgetCursorBox();
    // The table's hold flag (1 around cursor moves after bulk edits and loading).
    void SetBatchMode(int32_t v) { batchMode_ = v; }
    int32_t GetBatchMode() const { return batchMode_; }

private:
    CVireonControl& document_;
    std::unique_ptr<CALineTable> lineTable_;
    CALayoutManager& manager_;
    int32_t syncing_ = 0;
    int32_t batchMode_ = 0;
    ILineLayoutCursor* cursor_ = nullptr;
    std::unique_ptr<CALineServices> services_;
    std::unique_ptr<CALineCellQueries> cellQueries_;
    std::unique_ptr<CALineRelayout> relayout_;
};

}  // namespace vlk
