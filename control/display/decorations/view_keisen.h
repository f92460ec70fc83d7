#pragma once
// The ruled lines of a table in the view, drawn row by row as the lines of a table row are
// drawn: the row's vertical and horizontal ruled lines with their pens, how they meet, and the
// edges of the row's cells. The collection and drawing come later; the entries the line unit
// calls are here and draw nothing yet.

#include <cstdint>

namespace vlk {

class CALayoutCommonInterface;
class CRirCanvas;
class CStageDecorations;
class CViewSettings;
class CVireonControl;
struct CLineDrawContext;

class CAViewKeisen {
public:
    // rowCache: the stage's collection that keeps a row's lower lines for the next row; null
    // for a one-row drawing.
    CAViewKeisen(CVireonControl* control, CRirCanvas* canvas, CALayoutCommonInterface* layout,
                 CViewSettings* settings, CStageDecorations* rowCache)
        : control_(control), canvas_(canvas), layout_(layout), settings_(settings), rowCache_(rowCache) {}
    virtual ~CAViewKeisen() = default;

    // Draws the ruled lines of the row the line belongs to; 1.
    virtual int32_t Draw(const CLineDrawContext& line, int32_t rowKey);

private:
    CVireonControl* control_;
    CRirCanvas* canvas_;
    CALayoutCommonInterface* layout_;
    CViewSettings* settings_;
    CStageDecorations* rowCache_;
};

// 1 when the cursor's table row holds a cell of the first kind; 0 without a row. The layout
// has no table walker over a row's cells yet, so no row answers 1.
int RowHasFirstKindCell(const CALayoutCommonInterface& layout);

}  // namespace vlk
