/*
 * Converts between character counts, line counts, spacings and lengths without keeping any state.
 * Characters per line are counted in half-width cells, so a full character takes two, which
 * explains the factor 2 and the w / 2 terms. Results go back to 32 bits through the saturating
 * helpers.
 */
#include "control/areas/line_spacing.h"

#include <algorithm>

#include "control/areas/area_geometry.h"
#include "platform/util/saturate.h"

namespace vlk {

int32_t GapLength(SpacingPair gap, int32_t charHeight) {
    if (gap.Absolute != 0) {
        return gap.Value;
    }
    return plat::DivideOrZero(int64_t{gap.Value} * charHeight, kRelativeGapUnit);
}

int32_t ParaSpaceLength(SpacingPair space, int32_t charSize) {
    if (space.Absolute != 0) {
        return space.Value;
    }
    // Adding half the unit rounds to nearest for non-negative products: 350 x 2 = 700 gives 1
    // here, while Per1024Length gives 0.
    return plat::SaturateInt32((int64_t{charSize} * space.Value + kRelativeSpacingUnit / 2) / kRelativeSpacingUnit);
}

int32_t Per1024Length(int32_t value, int32_t charSize) {
    return plat::DivideOrZero(int64_t{value} * charSize, kRelativeSpacingUnit);
}

SpacingPair SpacingForCell(int64_t cellWidth, int32_t charWidth) {
    // Negative when the cell is narrower than the character: cell 350, width 400 gives -128.
    return {0, plat::DivideOrZero((cellWidth - charWidth) * kRelativeSpacingUnit, charWidth)};
}

SpacingPair SpacingFromCount(int32_t lineLength, int32_t count, int32_t charWidth) {
    // Example: length 10000 and count 40 give a cell of 500; at width 400 the spacing is 256, and
    // CharsPerLineFromSpacing turns that back into 10000 / 250 = 40.
    return SpacingForCell(plat::DivideOrZero(2 * int64_t{lineLength}, count), charWidth);
}

int32_t CharsPerLineFromSpacing(int32_t lineLength, int32_t charWidth, SpacingPair spacing) {
    const int64_t w = charWidth;
    const int64_t step = spacing.Absolute != 0 ? w / 2 + spacing.Value : w / 2 + w * spacing.Value / 2048;
    // The lower bound also covers a zero or negative step.
    return std::max(1, plat::DivideOrZero(lineLength, step));
}

int32_t LineCountFromSpace(int32_t extent, int32_t charHeight, SpacingPair lineSpace) {
    return plat::DivideOrZero(extent, int64_t{charHeight} + GapLength(lineSpace, charHeight));
}

int32_t GapFromLineCount(int32_t extent, int32_t lineCount, int32_t charHeight) {
    return plat::SaturateInt32(int64_t{plat::DivideOrZero(extent, lineCount)} - charHeight);
}

int32_t LinePitchOf(int32_t charHeight, SpacingPair gap) {
    return plat::SaturateInt32(int64_t{charHeight} + GapLength(gap, charHeight));
}

int32_t LinePitchForSpacing(LineSpacing spacing, int32_t pagePitch) {
    const int64_t p = pagePitch;
    switch (spacing.Type) {
        case 1:
        case 7: return 0;
        case 2: return plat::SaturateInt32(p / 2);
        case 3: return plat::SaturateInt32(p / 3);
        case 4: return plat::SaturateInt32(p / 4);
        // Multiplying before dividing keeps precision: a pitch of 500 gives 333.
        case 5: return plat::SaturateInt32(2 * p / 3);
        case 6: return plat::SaturateInt32(3 * p / 4);
        case 8: return spacing.Value;
        case 9: return plat::DivideOrZero(int64_t{spacing.Value} * p, kRelativeGapUnit);
        default: return pagePitch;
    }
}

LineFit CountModeLineFit(int32_t lineLength, int32_t halfPitch, int32_t charsPerLine) {
    const int64_t first = int64_t{halfPitch} * charsPerLine;
    // Rest is negative when the cells overrun the line.
    return {plat::SaturateInt32(first), plat::SaturateInt32(lineLength - first)};
}

int32_t CharsFitting(int32_t lineLength, int32_t halfPitch, int32_t charsPerLine) {
    const int64_t u = int64_t{halfPitch} * charsPerLine;
    const int64_t d = lineLength - u;
    if (d > 0) {
        // Example: length 1000 with 8 cells of 100 gives u = 800, d = 200 and a result of 4.
        return u < d ? 1 : plat::DivideOrZero(u, d);
    }
    if (d == 0) {
        return plat::SaturateInt32(int64_t{lineLength} + 1);
    }
    // With d below 0 the divisor is at most -2, so the result is never positive: length 1000 and u
    // = 1200 give 1201 / -201 = -5.
    return u + 1 < 1 - d ? -1 : plat::DivideOrZero(u + 1, d - 1);
}

}  // namespace vlk
