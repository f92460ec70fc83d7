#pragma once
// The text format of a layout box or a merge-field frame: the unit codes of the set-up dialogs,
// the writing direction, the frame's own values, the line count and the area format of its
// text (whose FontIds are the frame's four fonts).

#include <cstdint>

#include "control/styles/area_format.h"

namespace vlk {

struct CFrameTextFormat {
    // Unit codes, as in a page-layout style.
    uint8_t DisplayUnit0;
    uint8_t MarginUnit;
    uint8_t CharSizeUnit;
    uint8_t DisplayUnit3;
    uint8_t InterCharUnit;
    uint8_t TextFlow;  // 1 vertical writing
    uint8_t AsideDot;  // the aside dot of the text's character level
    int32_t FrameValues[4];
    uint8_t AutoExpand;
    uint16_t LineCount;
    CAreaFormat Format;
};

// The frame's own values of a new text format (units 4, 0, 2, 4, 4, horizontal writing,
// AutoExpand 1, the other values 0) and every field of the area format unset: the state a
// stored format is read over and an effective format is filled into.
void ResetFrameTextFormat(CFrameTextFormat& format);
// The text format a new layout box or merge field starts with: the frame's own values of
// ResetFrameTextFormat and the area format's defaults, but for characters per line that follow
// from the pitch (ColumnType 1) with 12 as their count.
void InitBoxTextLayoutStyle(CFrameTextFormat& format);
// Member-wise copy; the area format as CopyAreaFormat copies it. A copy onto itself does
// nothing.
void CopyFrameTextFormat(CFrameTextFormat& target, const CFrameTextFormat& source);

}  // namespace vlk
