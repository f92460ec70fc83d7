#pragma once
// What the drawing of one line's text reads: made on the stack by the line unit for the line
// the layout cursor stands on, and handed to the line decorator and the indent marks.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutCommonInterface;
class CALineItemArray;
class CRirCanvas;
class CViewSettings;
class CVireonControl;

struct CLineDrawContext {
    CVireonControl* control = nullptr;
    CRirCanvas* canvas = nullptr;
    CALayoutCommonInterface* layout = nullptr;  // standing on the line
    CALineItemArray* items = nullptr;           // the line's loaded items (its text runs)
    plat::gfx::Rect lineRect;                   // the rectangle of the line's text
    CViewSettings* settings = nullptr;
    uint32_t charColour = 0;                    // the view's character colour
    int32_t word1 = -1;
    int32_t word2 = 0;
};

}  // namespace vlk
