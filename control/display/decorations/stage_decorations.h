#pragma once
// What the lines of one stage collect while they draw and the stage draws after its last line:
// decoration bands (underlines, boxes, shading runs) and ruled-line segments. The records and
// their joining come with the line decorations and the ruled lines of the view; until then the
// collection stays empty and flushing draws nothing.

namespace vlk {

class CRirCanvas;
class CViewSettings;

class CStageDecorations {
public:
    // Draws the collected bands and segments on the canvas and empties the collection.
    void Flush(CRirCanvas& canvas, const CViewSettings& settings);
    // Empties the collection without drawing.
    void Clear();
    bool IsEmpty() const { return true; }
};

}  // namespace vlk
