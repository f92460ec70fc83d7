/*
 * Derives line and character pitches, counts and percentages from a stored text format and a frame
 * size. Margins are taken off the frame first, the text flow then decides which inner length lines
 * run along and which they stack across, and pitches and counts are worked out from those two
 * lengths. The layout mode picks between stored counts and computed ones. The functions keep no
 * state, and intermediate values stay wide until a result is narrowed.
 */
#include "control/frameobjects/frame_style_metrics.h"

#include <algorithm>
#include <limits>

namespace vlk {

namespace {

// The prefix keeps pedantic builds from warning about the 128-bit type, which is not standard C++.
__extension__ using Wide = __int128;

int32_t Narrow(Wide value) {
    constexpr Wide low = std::numeric_limits<int32_t>::min();
    constexpr Wide high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(value, low, high));
}

Wide Quotient(Wide numerator, Wide denominator) { return denominator == 0 ? 0 : numerator / denominator; }

// The pitches' bases: the line spacing in thousandths of the character height, the character
// spacing in 1024ths of its width.
constexpr Wide kLineSpacingBase = 1000;
constexpr Wide kCharSpacingBase = 1024;

// The character height, and the character width kept a hundred times too large.
Wide CharHeight(const CAreaFormat& format) { return (Wide{format.CharVRatio} * format.CharSize + 50) / 100; }
// Half a unit is already added, so dividing by 100 gives the rounded width and by 200 its half:
// size 350 at 90 per cent gives 31550, hence 315 and 157.
Wide CharWidthTimes100(const CAreaFormat& format) { return Wide{format.CharHRatio} * format.CharSize + 50; }

Wide InnerWidth(const CFrameTextFormat& format, FrameBoxSize size) {
    // Margins wider than the frame make this negative; GridHoldsText turns such a frame down.
    return Wide{size.Width} - format.FrameValues[2] - format.FrameValues[3];
}

Wide InnerHeight(const CFrameTextFormat& format, FrameBoxSize size) {
    return Wide{size.Height} - format.FrameValues[0] - format.FrameValues[1];
}

Wide LinePitchByPitches(const CAreaFormat& format) {
    const Wide height = CharHeight(format);
    if (format.LineSpaceMode != 0) return height + format.LineSpace;
    // A height of 350 with a spacing of 500 gives 525.
    return (height * (format.LineSpace + kLineSpacingBase) + 500) / kLineSpacingBase;
}

}  // namespace

bool PitchesRuleGrid(const CFrameTextFormat& format) { return format.Format.ColumnType == 1; }

int32_t CharRunLength(const CFrameTextFormat& format, FrameBoxSize size) {
    return Narrow(format.TextFlow == 0 ? InnerWidth(format, size) : InnerHeight(format, size));
}

int32_t LineStackLength(const CFrameTextFormat& format, FrameBoxSize size) {
    return Narrow(format.TextFlow == 0 ? InnerHeight(format, size) : InnerWidth(format, size));
}

int32_t FrameLinePitch(const CFrameTextFormat& format, FrameBoxSize size) {
    if (PitchesRuleGrid(format)) return Narrow(LinePitchByPitches(format.Format));
    const Wide lines = format.LineCount;
    const Wide stack = LineStackLength(format, size);
    // One character height is added before sharing: a stack of 5000, a height of 350 and 10 lines
    // give 535. A count of zero gives 0.
    return Narrow(lines == 1 ? stack : Quotient(stack + CharHeight(format.Format), lines));
}

int32_t FrameCharPitch(const CFrameTextFormat& format, FrameBoxSize size) {
    const CAreaFormat& area = format.Format;
    const Wide width = CharWidthTimes100(area);
    if (PitchesRuleGrid(format)) {
        if (area.CharSpaceMode != 0) return Narrow(width / 200 + area.CharSpace);
        // The spacing is rounded on the full width before halving: width 350 and spacing 256 give
        // 350 + 88 = 438, hence 219.
        return Narrow((width / 100 + (width / 100 * area.CharSpace + 512) / kCharSpacingBase) / 2);
    }
    const Wide chars = area.CharCount;
    const Wide run = CharRunLength(format, size);
    if (chars == 1) return Narrow(run);
    // Zero needs its own exit, because the half width added below would otherwise remain as the
    // pitch.
    if (chars == 0) return 0;
    // The room left beside the half-width characters is shared among them, and may be negative
    // when they are crowded. A run of 10000 with 40 characters of full width 350 leaves 3000, so
    // 75 + 175 - 1 = 249.
    return Narrow(Quotient(run - width / 100 * chars / 2, chars) + width / 200 - 1);
}

int32_t FrameCharCount(const CFrameTextFormat& format, FrameBoxSize size) {
    const CAreaFormat& area = format.Format;
    if (!PitchesRuleGrid(format)) return area.CharCount;
    const Wide fullPitch =
        area.CharSpaceMode != 0
            ? CharWidthTimes100(area) / 100 + area.CharSpace
            : ((Wide{area.CharHRatio} * (area.CharSpace + kCharSpacingBase) * area.CharSize + 50) / 100 + 512) /
                  kCharSpacingBase;
    // The pitch here is that of a full-width character, so the run is doubled to count half-width
    // ones: 10000 at a pitch of 350 gives 57.
    return Narrow(Quotient(Wide{CharRunLength(format, size)} * 2, fullPitch));
}

int32_t FrameLineCount(const CFrameTextFormat& format, FrameBoxSize size) {
    if (!PitchesRuleGrid(format)) return format.LineCount;
    const Wide pitch = LinePitchByPitches(format.Format);
    if (pitch == 0) return 0;
    const Wide stack = LineStackLength(format, size);
    // The remainder is compared with the unscaled size. At pitch 525 and size 350, a stack of 5000
    // leaves 275 and gives 9 lines, while 5100 leaves 375 and gives 10.
    return Narrow(stack / pitch + (stack % pitch > format.Format.CharSize ? 1 : 0));
}

bool GridHoldsText(const CFrameTextFormat& format, FrameBoxSize size) {
    const Wide run = CharRunLength(format, size);
    const Wide stack = LineStackLength(format, size);
    // The tests against zero matter for a character size of 0, where an empty run or stack would
    // pass the other two.
    return run > 0 && stack > 0 && run >= CharWidthTimes100(format.Format) / 100 && stack >= CharHeight(format.Format);
}

int32_t LinePitchPercent(const CFrameTextFormat& format, FrameBoxSize size) {
    return Narrow(Quotient(Wide{FrameLinePitch(format, size)} * 100, format.Format.CharSize));
}

int32_t CharPitchPercent(const CFrameTextFormat& format, FrameBoxSize size) {
    // Multiplying by 200 measures against half the size: a pitch of 175 at size 350 reads 100.
    return Narrow(Quotient(Wide{FrameCharPitch(format, size)} * 200, format.Format.CharSize));
}

}  // namespace vlk
