#pragma once
// The layout grid's geometry, read once from the grid settings and the text area of a page: the
// steps between grid lines, their divisions into minor steps and the manuscript cell. The
// painters draw with it and the grid snapping snaps to it, so both see the same grid.

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace vlk {

class CALayoutManager;
class CGridSettings;
class CTextAreaContext;

// The grid unit that counts in the text area's character and line pitches.
inline constexpr int32_t kGridCharacterUnit = 3;

// What the grid reads of a page's text area, in document units. Without a text area every
// measure is 0 and the grid uses the settings' own values.
struct CGridTextArea {
    bool present = false;
    bool vertical = false;    // the area writes vertically
    int32_t charPitch = 0;    // along the line
    int32_t linePitch = 0;    // from one line to the next
    int32_t baseCharSize = 0;
    int32_t usedWidth = 0;    // the width the characters of a full line use
    int32_t restWidth = 0;    // the rest of the line
};

// The measures of an area context (the page style of its page already in force). The line fill
// is that of a line as long as the line frame (its width, its height in vertical writing) when
// one is given, else as long as the style's text area.
CGridTextArea ReadGridTextArea(CTextAreaContext& context, const plat::gfx::Rect* lineFrame = nullptr);
// The measures of the body text under the page style of a page; none without a document. The
// page view passes the page's first layout frame (its text body) as the line frame.
CGridTextArea GridTextAreaOfPage(CALayoutManager* manager, int32_t page, const plat::gfx::Rect* lineFrame = nullptr);

// Steps, divisions and cell on the page's x and y axes (exchanged already for vertical writing).
struct CGridMetrics {
    static constexpr int32_t kDefaultStep = 2000;

    int32_t stepX = kDefaultStep;
    int32_t stepY = kDefaultStep;
    int32_t divideX = 1;  // at least 1
    int32_t divideY = 1;
    int32_t cellX = kDefaultStep;
    int32_t cellY = kDefaultStep;
    bool vertical = false;

    // The minor steps: the step divided by the division when that is above 1, else the step.
    int32_t MinorX() const { return divideX > 1 ? stepX / divideX : stepX; }
    int32_t MinorY() const { return divideY > 1 ? stepY / divideY : stepY; }
};

// The grid of the settings over the area. Unit 3 counts in the area's character and line
// pitches; steps below 1 become 2000 both. The cell is the character-unit cell of unit 3 (half
// the base character size times the horizontal interval, the base size times the vertical one)
// and one step each way otherwise.
CGridMetrics GridMetricsOf(const CGridSettings& grid, const CGridTextArea& area);

// a / b rounded toward minus infinity (b > 0): grid lines counted from an origin on either side.
int64_t FloorDivide(int64_t a, int64_t b);

// The character-unit cell from the base character size, whatever the grid's unit (each interval
// taken as at least 1), exchanged for vertical writing.
void CharacterCellOf(const CGridSettings& grid, const CGridTextArea& area, int32_t& cellX, int32_t& cellY);

}  // namespace vlk
