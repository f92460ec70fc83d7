/*
 * Sets up and copies the text format of a frame. ResetFrameTextFormat gives the frame's own values
 * and leaves the area format unset, and InitBoxTextLayoutStyle builds on it for a new box.
 */
#include "control/styles/frame_text_format.h"

#include <algorithm>
#include <iterator>

namespace vlk {

void ResetFrameTextFormat(CFrameTextFormat& format) {
    format.DisplayUnit0 = 4;
    format.MarginUnit = 0;
    format.CharSizeUnit = 2;
    format.DisplayUnit3 = 4;
    format.InterCharUnit = 4;
    format.TextFlow = 0;
    format.AsideDot = 0;
    std::fill(std::begin(format.FrameValues), std::end(format.FrameValues), 0);
    format.AutoExpand = 1;
    format.LineCount = 0;
    UnsetAreaFormat(format.Format);
}

void InitBoxTextLayoutStyle(CFrameTextFormat& format) {
    constexpr uint8_t kPitchColumns = 1;
    constexpr int16_t kBoxCharCount = 12;
    ResetFrameTextFormat(format);
    // The defaults replace the unset area format, so the column type and the character count have
    // to be set after this call or they would be overwritten.
    DefaultAreaFormat(format.Format);
    format.Format.ColumnType = kPitchColumns;
    format.Format.CharCount = kBoxCharCount;
}

void CopyFrameTextFormat(CFrameTextFormat& target, const CFrameTextFormat& source) {
    // std::copy does not allow a target that begins inside its source range, as it would here.
    if (&target == &source) return;
    target.DisplayUnit0 = source.DisplayUnit0;
    target.MarginUnit = source.MarginUnit;
    target.CharSizeUnit = source.CharSizeUnit;
    target.DisplayUnit3 = source.DisplayUnit3;
    target.InterCharUnit = source.InterCharUnit;
    target.TextFlow = source.TextFlow;
    target.AsideDot = source.AsideDot;
    std::copy(std::begin(source.FrameValues), std::end(source.FrameValues), std::begin(target.FrameValues));
    target.AutoExpand = source.AutoExpand;
    target.LineCount = source.LineCount;
    CopyAreaFormat(target.Format, source.Format);
}

}  // namespace vlk
