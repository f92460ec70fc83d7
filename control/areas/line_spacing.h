#pragma once
// The arithmetic of line spacing and of the character grid along a line: lengths of spacing
// pairs, the derivation between a count of characters per line and a character spacing, the
// line gap of a page set-up given as a line count, the line pitch of a spacing type and how
// many characters fit a line. Lengths in 1/100 mm. Every quotient whose divisor comes from data
// is 0 when the divisor is 0 (DivideOrZero), and products are taken in 64 bits and clamped.

#include <cstdint>

#include "control/areas/area_levels.h"

namespace vlk {

// A relative line gap or line space is in per mille of the character height.
inline constexpr int32_t kRelativeGapUnit = 1000;

// A gap or space in 1/100 mm: an absolute one as it is, a relative one x charHeight / 1000.
int32_t GapLength(SpacingPair gap, int32_t charHeight);
// A space before or after a paragraph in 1/100 mm: an absolute one as it is, a relative one
// (charSize x value + 512) / 1024.
int32_t ParaSpaceLength(SpacingPair space, int32_t charSize);
// A length given relative in 1/1024 of the character size, as GapLength's relative case but
// by 1024: value x charSize / 1024.
int32_t Per1024Length(int32_t value, int32_t charSize);

// The relative character spacing (1/1024 of charWidth) that makes a character fill a cell of
// cellWidth: ((cell - w) x 1024) / w.
SpacingPair SpacingForCell(int64_t cellWidth, int32_t charWidth);
// The relative character spacing (1/1024 of charWidth) that makes count characters fill
// lineLength: ((2 x lineLength / count - w) x 1024) / w.
SpacingPair SpacingFromCount(int32_t lineLength, int32_t count, int32_t charWidth);
// The characters per line that follow from a spacing: lineLength / (w / 2 + s) for an absolute
// spacing s, lineLength / (w / 2 + w x s / 2048) for a relative one; at least 1.
int32_t CharsPerLineFromSpacing(int32_t lineLength, int32_t charWidth, SpacingPair spacing);

// Lines per page of a set-up that gives none: extent / (character height + line space).
int32_t LineCountFromSpace(int32_t extent, int32_t charHeight, SpacingPair lineSpace);
// The absolute gap that spreads lineCount lines over extent: extent / lineCount - charHeight.
int32_t GapFromLineCount(int32_t extent, int32_t lineCount, int32_t charHeight);
// The distance from one line to the next: character height + gap.
int32_t LinePitchOf(int32_t charHeight, SpacingPair gap);

// A paragraph's line spacing: a type and its value.
struct LineSpacing {
    static constexpr int32_t kUnset = 0xFF;
    int32_t Type = kUnset;
    int32_t Value = 0;
};

// The line pitch that a line spacing asks for against the page line pitch P: types 1 and 7 give
// 0, 2 P/2, 3 P/3, 4 P/4, 5 2P/3, 6 3P/4, 8 the value itself, 9 value x P / 1000, any other P.
int32_t LinePitchForSpacing(LineSpacing spacing, int32_t pagePitch);

// How a line of a grid splits: the length the whole characters take and what is left.
struct LineFit {
    int32_t Length = 0;
    int32_t Rest = 0;
};

// The line fit of a grid of charsPerLine cells of halfPitch over lineLength in count mode:
// first = halfPitch x charsPerLine, rest = lineLength - first.
LineFit CountModeLineFit(int32_t lineLength, int32_t halfPitch, int32_t charsPerLine);
// How many grid lines of u = halfPitch x charsPerLine fit the rest d = lineLength - u: d > 0
// gives 1 when u < d, else u / d; d = 0 gives lineLength + 1; d < 0 gives -1 when
// u + 1 < 1 - d, else (u + 1) / (d - 1).
int32_t CharsFitting(int32_t lineLength, int32_t halfPitch, int32_t charsPerLine);

}  // namespace vlk
