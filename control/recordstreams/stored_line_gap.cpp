/*
 * Adjusts a measured line's heights by a gap code. The incoming height already contains d, so d
 * comes out as the gap goes in: height 100, d 30 and code 2 give 85.
 */
#include "control/recordstreams/stored_line_gap.h"

#include "control/recordstreams/stored_line_state.h"

namespace vlk {

StoredLineHeight ApplyGapCode(uint16_t code, int32_t d, StoredLineHeight line) {
    constexpr uint16_t kExplicit = 0x8000;
    if ((code & kExplicit) != 0) {
        const int32_t gap = code & 0x7FFF;
        line.height -= d;
        // The gap bounds the whole line: from height 100 and d 30, a gap of 80 gives 80, while 50
        // leaves 70.
        if (line.height < gap) line.height = gap;
        line.documentHeight = DocUnits(line.height);
        return line;
    }
    if (code == 0) return line;
    int32_t gap = d;
    switch (code) {
    case 1: gap = 0; break;
    case 2:
    case 3:
    case 4: gap = d / code; break;
    case 5: gap = d * 2 / 3; break;
    case 6: gap = d * 3 / 4; break;
    case 7:
        gap = 0;
        line.charHeight = 0;
        break;
    default: break;
    }
    line.height += gap - d;
    line.documentHeight += DocUnits(gap) - DocUnits(d);
    return line;
}

}  // namespace vlk
