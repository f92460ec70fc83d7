#pragma once
// The ruler gauge of a tile: the horizontal ruler (400) and the vertical rulers (402, 424 beside
// the footnotes) that follow a sheet. The marks, markers and their drags come later; the gauge
// is a pane with the state the tile and the control ask of it.

#include <cstdint>

#include "control/window/sheets/tile_pane.h"

namespace vlk {

class CVireRulerGauge : public CTilePane {
public:
    using CTilePane::CTilePane;

    // True while a marker drag or a selection by ruler is in progress.
    bool IsDragging() const { return dragKind_ != 0; }
    // Forgets a drag in progress without finishing it.
    void ClearDragState() { dragKind_ = 0; }
    // Reads the followed sheet again and repaints: the arguments say what changed (page hint,
    // offsets, whole ruler). The marks come later: the gauge is invalidated.
    void Refresh(int32_t hint, int32_t offset, int32_t whole);
    // Before the followed sheet paints: brings the ruler up to date and takes the images of a
    // marker drag off the screen. Nothing while no marker drag runs (the only case until the
    // drags exist).
    void HideDragImages();
    // After the followed sheet painted: draws the images of a marker drag again. Nothing while
    // no marker drag runs.
    void RedrawDragImages();

private:
    int32_t dragKind_ = 0;
};

}  // namespace vlk
