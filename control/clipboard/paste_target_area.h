#pragma once
// What the area of a paste's place refuses before anything is read in: the kind of layout box
// that shows the place (the body, a footnote, a header or footer, a frame) and whether its text
// runs through a chain of frames.

#include <cstdint>

namespace vlk {

class CEditPublic;
class CTextPos;
struct CPasteProperty;

struct CPasteTargetArea {
    int32_t layoutKind = 0;    // layout_kind of the box that shows the place; 0 none
    bool chainedFrameText = false;  // the place's text is shown by a chain of two or more frames
};

// The area of the place: its line's layout box and, for a frame's text, its chain.
[[nodiscard]] CPasteTargetArea PasteTargetAreaOf(CEditPublic& root, const CTextPos& place);

// The first refusal of the data by the area, in this order: -113 frames of type 1 into a header
// or footer; -118 a ruled-line table (rows or copied tables) into a header or footer or into a
// chained frame's text; -126 a block whose rows carry frames into a header or footer. 1 when
// the area takes the data.
[[nodiscard]] int32_t CheckPasteTargetArea(const CPasteProperty& property, const CPasteTargetArea& area);

}  // namespace vlk
