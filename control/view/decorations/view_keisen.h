#pragma once
// The ruled lines of a table in the view, drawn row by row as the lines of a table row are
// drawn: the row's vertical and horizontal ruled lines become line entries with their pens,
// their meetings are resolved (corners, double joints, one line through a row boundary), the
// cells of the row draw their edges as merged segments, and the entries are drawn with extended
// pens. A row's lower lines, cells and pending segments stay in the row cache (the stage's
// CStageDecorations) until the next row of the stage or the stage's flush, so that they join
// the lines below them.
//
// The line unit calls Draw with its CLineDrawContext (layout standing on the table row's line);
// the draft drawers make a CKeisenLineContext of their own and call the other Draw.

#include <cstdint>

#include "control/view/decorations/keisen_line_context.h"
#include "control/view/decorations/keisen_row_state.h"

namespace vlk {

class CALayoutCommonInterface;
class CRirCanvas;
class CStageDecorations;
class CViewSettings;
class CVireonControl;
class IKeisenPainter;
struct CLineDrawContext;
struct KeisenRowRecords;

class CAViewKeisen {
public:
    // rowCache: the stage's collection that keeps a row's lower lines for the next row; null
    // for a one-row drawing.
    CAViewKeisen(CVireonControl* control, CRirCanvas* canvas, CALayoutCommonInterface* layout,
                 CViewSettings* settings, CStageDecorations* rowCache)
        : control_(control), canvas_(canvas), layout_(layout), settings_(settings), rowCache_(rowCache) {}
    virtual ~CAViewKeisen() = default;
    void SetRowCache(CStageDecorations* cache) { rowCache_ = cache; }

    // Draws the ruled lines of the row the line belongs to (the layout's current line) in a
    // copy mode over the background colour: the canvas's PopMode result; 0 without a canvas
    // or settings. A class-library exception ends the row quietly.
    virtual int32_t Draw(const CKeisenLineContext& line, int32_t rowKey);
    // The same with a line's draw context: its line context, or without one the page view's
    // context of the layout's line.
    int32_t Draw(const CLineDrawContext& line, int32_t rowKey);

    // The row's drawing over its records, with the look of the ruled lines, on a painter.
    void DrawRow(const CKeisenLineContext& line, const KeisenRowRecords& records, const KeisenLook& look,
                 IKeisenPainter& painter);

private:
    CVireonControl* control_;
    CRirCanvas* canvas_;
    CALayoutCommonInterface* layout_;
    CViewSettings* settings_;
    CStageDecorations* rowCache_;
};

// 1 when the cursor's table row holds a cell of the first kind (one that starts in the line);
// 0 without a row.
int RowHasFirstKindCell(CALayoutCommonInterface& layout);

}  // namespace vlk
