#pragma once
// The outline of a frame and the marks along it: the link marks where the frame's chain goes on
// before or after it, the red mark of text that does not fit into the last frame, and the
// margin lines and crop marks of its text area. Coordinates are page units.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CRirCanvas;
class CViewSettings;
struct CFrameDisplayRecord;

// What the layout and the frame table tell of one frame.
struct CFrameMarkPlace {
    plat::gfx::Rect rect;          // the frame's unit rectangle
    plat::gfx::Rect textRect;      // its text area
    int16_t frameType = 0;         // the frame's type word
    bool vertical = false;         // the frame's text is written vertically
    bool hasPrevLink = false;      // a frame before it in its chain
    bool hasNextLink = false;      // a frame after it in its chain
    bool textContinues = false;    // its text goes on after its last laid-out line
    int32_t outlineWidth = 0;      // the outline pen's width: 0, or the caret frame's wide pen
    // The frame is selected on a screen: the selection's mark draws its outline in exclusive-or,
    // and an outline drawn under it too would cancel it out.
    bool outlinedBySelection = false;
};

// The outline pen's style: 1 for type 0, 0 for type 1, 2 for type 2, else the record's lineKind.
int32_t FrameOutlineStyle(int16_t frameType, const CFrameDisplayRecord& record);
// The outline width of the frame that holds the caret: three device pixels in page units, made
// even and at least 64.
int32_t CaretFrameOutlineWidth(CRirCanvas& canvas);

// Under the copy mode: the outline (the record's colour, white on a black background; none for a
// frame its selection outlines), the link
// marks (a third of the side, in the link colour and line kind), the overflow mark (a fifth of
// the side in red, only when there is no next frame), then the text area's margin lines and crop
// marks when the text area differs from the frame. The caller sets the clip.
void DrawFrameOutlineAndMarks(CRirCanvas& canvas, const CFrameDisplayRecord& record, const CFrameMarkPlace& place,
                              const CViewSettings& settings);

}  // namespace vlk
