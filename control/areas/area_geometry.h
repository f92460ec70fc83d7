#pragma once
// The grid geometry of an area: line length and text-area size from the paper and margins,
// the half pitch (advance of one half-width character), the column metrics and the next tab
// stop. Lengths in 1/100 mm. Every quotient whose divisor comes from data is 0 when the
// divisor is 0, and sums are taken wide and clamped, so no record value can fault.

#include <cstdint>
#include <optional>
#include <span>

#include "control/areas/area_levels.h"
#include "platform/util/saturate.h"

namespace vlk {

// How a page is split into two printed pages.
enum class SplitMode : int32_t {
    Whole = 0,       // one page a sheet
    LeftRight = 1,   // left and right halves
    TopBottom = 2,   // top and bottom halves
};

// The five page margins of an area, 1/100 mm.
struct PageMargins {
    int32_t Top = 0;
    int32_t Bottom = 0;
    int32_t Left = 0;
    int32_t Right = 0;
    int32_t Center = 0;  // gap between the halves of a split sheet
};

// The paper, margins, split and writing direction that the geometry of an area starts from.
struct PageFrame {
    int32_t PaperWidth = 0;
    int32_t PaperHeight = 0;
    PageMargins Margins;
    SplitMode Split = SplitMode::Whole;
    bool Vertical = false;  // vertical writing: lines run down the paper
};

struct AreaSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// A relative character spacing is in 1/1024 of the character width.
inline constexpr int32_t kRelativeSpacingUnit = 1024;

// The length of a line: down the paper for vertical writing, across otherwise; the split
// dimension is halved after taking off twice its first margin and the centre gap.
int32_t LineLengthOf(const PageFrame& frame);
// The width and height of the text area (not swapped for vertical writing).
AreaSize TextAreaSizeOf(const PageFrame& frame);

// Half pitch in pitch mode: w / 2 + s for an absolute spacing s, w x (r + 1024) / 2048 for a
// relative one r.
int32_t PitchModeHalfPitch(int32_t charWidth, SpacingPair spacing);
// Character size x ratio per mille / 1000, the size unchanged at exactly 1000.
int32_t ScaleByRatio(int32_t size, int32_t ratioPerMille);

// How the half pitch of one column is found.
struct ColumnPitchRule {
    enum class Kind {
        BlockPitch,  // w / 2 + w x BlockPitch / 2048 (the two- and three-column set-up's pitch)
        PageLevel,   // the page-level half pitch
        PitchMode,   // from the character width and spacing
        CountMode,   // column width / characters per line
    };
    Kind Rule = Kind::PageLevel;
    int32_t CharWidth = 0;
    int32_t BlockPitch = 0;
    int32_t PageHalfPitch = 0;
    SpacingPair Spacing;
    int32_t CharsPerLine = 0;
};

struct ColumnMetrics {
    int32_t Gap = 0;            // between two columns
    int32_t Width = 1;          // of one column, at least 1
    int32_t HalfPitch = 0;      // in a column
    int32_t CharsPerLine = 1;   // characters per column line, at least 1
};

// The metrics of gapCount + 1 columns sharing lineLength with gap between them. A negative
// column width is recomputed once with the gap 100 less (not below 0).
ColumnMetrics ComputeColumnMetrics(int32_t lineLength, int32_t gapCount, int32_t gap, const ColumnPitchRule& rule);

// The grid an area lays one character into.
struct CharGrid {
    int32_t AreaCharWidth = 0;  // the width of the area's own character
    int32_t HalfPitch = 0;
    bool PitchMode = false;     // characters per line follow from the pitch
    SpacingPair ParaSpacing;    // the paragraph's character spacing
};

// One character: its size (halved first when Half), horizontal ratio per mille and an
// explicit spacing, when it has one.
struct CharShape {
    bool Half = false;
    int32_t RatioPerMille = 1000;
    int32_t Size = 0;
    std::optional<SpacingPair> Spacing;
};

// The space to leave after the character so that it fills its place in the grid: an explicit
// spacing as it says; else a cell of the area's own width, of half or double that width, or in
// proportion for any other width; a character wider than two cells in pitch mode takes the
// paragraph's spacing.
int32_t CharAdvanceGap(const CharGrid& grid, const CharShape& shape);

// The first tab stop after x. Relative stops (in half-width characters) are compared with x
// rounded to the nearest cell and answered x halfPitch; a stop equal to x's cell answers the
// next one. Beyond the last stop the next multiple of defaultWidth; x itself when that is 0.
int32_t NextTabStop(int32_t x, int32_t halfPitch, std::span<const int32_t> stops, bool absoluteStops,
                    int32_t defaultWidth);

}  // namespace vlk
